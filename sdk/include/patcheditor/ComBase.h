#pragma once

#include <cstdint>

#include <patcheditor/Guid.h>

// Result codes of the host's COM-style interfaces. HRESULT is 32 bits wide on every platform, so
// the tables line up with the host's even where `long` is 64-bit.
using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

// {00000000-0000-0000-C000-000000000046}
constexpr Guid IID_IUnknown(0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x46);

// Identity and lifetime of every COM-style object. The table holds exactly these three operations;
// objects are destroyed through Release, never through this interface.
class IUnknown {
public:
    virtual HRESULT QueryInterface(const Guid* iid, void** out) = 0;
    virtual std::int32_t AddRef() = 0;
    virtual std::int32_t Release() = 0;

protected:
    ~IUnknown() = default;
};
