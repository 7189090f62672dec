/*
 * Names the five results listed and prints any other as eight hexadecimal digits; the cast keeps a
 * negative result's bits, so -1 gives 0xFFFFFFFF.
 */
#include "hostkit/HresultText.h"

#include <cstdio>

#include <patcheditor/ComBase.h>

std::string hresultText(std::int32_t result)
{
    switch (result) {
    case S_OK:
        return "S_OK";
    case E_FAIL:
        return "E_FAIL";
    case E_NOTIMPL:
        return "E_NOTIMPL";
    case E_NOINTERFACE:
        return "E_NOINTERFACE";
    case E_POINTER:
        return "E_POINTER";
    default:
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
        return text;
    }
}
