#pragma once

class QEvent;

// Watches the carriers of marshalled requests that anyone in patchvalidate posts, the module
// under check included: the program's own QCoreApplication::postEvent stands in front of the
// toolkit's (exported, so that a module loaded with dlopen binds to it) and counts every
// TMarshallEvent with a target, and that target's destruction. From any thread.
namespace CarrierWatch {

// The carriers posted so far.
int posted();
// Of those, the ones not destroyed yet.
int alive();

} // namespace CarrierWatch
