#pragma once

#include <stdexcept>

// How the kit's host objects answer the module. A real host is not always well behaved: it
// may turn the event loop inside a call, close the window the call is for, throw, or hand back
// nothing. Each behaviour is one a module must survive.
enum class ContentBehaviour {
    Create,        // makes a plain widget for every page class
    Refuse,        // answers E_FAIL and makes nothing
    NoWidget,      // answers S_OK and makes nothing
    NestedLoop,    // turns the event loop inside CreateComponent and EmbedComponent, then creates
    CloseInCreate, // closes and deletes every watched window inside CreateComponent, then creates
    CloseInEmbed,  // closes and deletes the page's window inside EmbedComponent
    ThrowInCreate, // throws HostException from CreateComponent
    ThrowInEmbed,  // throws HostException from EmbedComponent
    // Hand over a widget in *widget and still answer E_FAIL, or throw HostException; the widget
    // stays the host's, as the contract has it.
    FailWithWidget,
    ThrowWithWidget,
};

enum class FrameBehaviour {
    Record,     // records the call
    NestedLoop, // records, then turns the event loop
    Close,      // records, then closes and deletes the window it was told about
    Throw,      // records, then throws HostException
};

// What the hostile behaviours and the hooks throw, as a host's own failure would leave its call.
// A module must not let it reach its own caller.
class HostException : public std::runtime_error {
public:
    HostException() : std::runtime_error("the host's exception") {}
};
