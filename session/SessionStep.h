#pragma once

#include <cstdint>
#include <vector>

// One call of a host's session with an add-on. The session's three forms (the fuzz target's bytes,
// the text language, the steps a recorder writes) all read and write this.
//
// Windows are named by slot, 1 to maxWindowSlots: `open` puts a new window in the lowest free
// slot, closing one frees its slot. Where a widget is asked for (`request`, `extensions`), a target
// names a slot, no widget, a widget of the host's own, or a part of a window.
enum class StepOp : std::uint8_t {
    Descriptor,        // a: kind; CreateEditorDescriptor
    Descriptor2,       // a: kind; CreateEditorDescriptor2
    ReleaseDescriptor, // a: 0 gives back null, n the ((n - 1) mod held)-th descriptor held
    Open,              // a: kind
    Request,           // a: target, b: kind; ShowEditorPage
    Click,             // a: slot, b: tab (the page count clicks beside the last tab)
    Private,           // a: slot, b: value; SetPrivateData
    Frame,             // a: slot, b: frame 0 (none), 1 or 2; SetHostFrame
    Close,             // a: slot; the window's close()
    Delete,            // a: slot; the host deletes the window
    Turn,              // a: rounds 1 to 4
    AddRef,            // a: AddRef/Release pairs 1 to 4
    Query,             // a: QueryWhat, b: bit for NearMiss
    Release,           // gives back one reference taken by a query
    Extensions,        // a: target; GetEditorExtensions
    Host,              // a: ContentBehaviour
    HostFrame,         // a: FrameBehaviour
};
constexpr int stepOpCount = int(StepOp::HostFrame) + 1;

enum class QueryWhat : std::int32_t { Unknown, Editor, Null, NearMiss };

constexpr int maxWindowSlots = 8;
constexpr int contentBehaviourCount = 8;
constexpr int frameBehaviourCount = 4;
// Targets besides the slots 1..maxWindowSlots.
constexpr std::int32_t targetNull = 0;
constexpr std::int32_t targetForeign = -1;
constexpr std::int32_t targetPartBase = 100; // a child widget of the window in slot n: base + n

struct SessionStep {
    StepOp op = StepOp::Turn;
    std::int32_t a = 1;
    std::int32_t b = 0;

    friend bool operator==(const SessionStep& x, const SessionStep& y)
    {
        return x.op == y.op && x.a == y.a && x.b == y.b;
    }
};

using Session = std::vector<SessionStep>;
