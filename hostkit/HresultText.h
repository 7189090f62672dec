#pragma once

#include <cstdint>
#include <string>

// An HRESULT as the tools write it: "S_OK", "E_FAIL", "E_NOTIMPL", "E_NOINTERFACE", "E_POINTER",
// or its hexadecimal value ("0x8000FFFF").
std::string hresultText(std::int32_t result);
