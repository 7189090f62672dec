#pragma once

#include <cstdint>

#include <patcheditor/PageRequest.h>

namespace NSTabCommon {

class CTabDialog;

// Carries one deferred page request to the GUI thread: a parentless object that reaches its
// dialog only through a guarded pointer (`window`), so a request that outlives its dialog finds
// null and is dropped, and carries the number of the choice it carries out. A posted one lives
// inside the event that carries it (PageRequest.h).
using ShowPageAction = page_request::Carrier<CTabDialog>;

// [GUI thread, with an application object] Lets page requests through until the application
// object starts to go. Each dialog calls it as it is made.
void acceptShowPageRequests();

// Whether page requests pass now: an application object lives and is not going.
bool showPageRequestsPass() noexcept;

// Posts a request to show `page` of `dialog`, carrying out `choice`, to the host's dispatcher; it
// is carried out on the dialog's thread after this call returns. Touches none of the dialog's
// widgets, so any thread may call it. The request is dropped without a dispatcher, and from the
// moment the application object starts to go (its post-routines run) until a dialog is made, or a
// request made on the GUI thread, under a new one: none is made that no event loop would deliver.
// Whether the request was queued.
bool postShowPageRequest(CTabDialog* dialog, int page, std::uint64_t choice) noexcept;

// What the dispatcher calls for a posted request: carries it out on the action's dialog if it
// still exists. The event that carries the action frees it. Null or foreign objects, actions
// that have gone, and negative numbers are left alone.
void showPageCallback(QObject* object, int number);

} // namespace NSTabCommon
