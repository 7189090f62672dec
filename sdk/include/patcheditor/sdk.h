#pragma once

// The whole contract between a host and an editor module, in one include.
//
// What the module offers the host:
//   IGenericEditorPluginInterface.h  the add-on, its factory ardo5_factory and the call order
//   EditorDescriptor.h               the record describing one editor kind
//   EditorDescriptorOwnership.h      how a descriptor frees what it owns (for modules)
//   IEditorExtensions.h              what an open editor window offers the host
//   EditorKinds.h                    the patch editor's six kinds and their page class identifiers
//   ObjectNames.h                    object names inside a patch editor window
//   ModuleExport.h                   the export marker of the module's factory
//   PageRequest.h                    posts a page request to a window from any thread
//   AccessibleFactory.h              installs an accessibility factory under each application
// What the host offers the module:
//   IComponentHost.h                 makes the widgets that fill editor pages
//   IHostFrame.h                     the host's frame object attached to a window
//   CAppServer.h, TMarshallEvent.h   the dispatcher that carries requests to the GUI thread
//   CVelmoraTabWidget.h              the host's tab bar widget
// Shared by both:
//   Guid.h, ComBase.h                identifiers, IUnknown and the result codes
//   HostExport.h                     the export marker of the host libraries' classes
//   Version.h                        the SDK's version and what it promises

#include <patcheditor/AccessibleFactory.h>
#include <patcheditor/CAppServer.h>
#include <patcheditor/CVelmoraTabWidget.h>
#include <patcheditor/ComBase.h>
#include <patcheditor/EditorDescriptor.h>
#include <patcheditor/EditorDescriptorOwnership.h>
#include <patcheditor/EditorKinds.h>
#include <patcheditor/Guid.h>
#include <patcheditor/HostExport.h>
#include <patcheditor/IComponentHost.h>
#include <patcheditor/IEditorExtensions.h>
#include <patcheditor/IGenericEditorPluginInterface.h>
#include <patcheditor/IHostFrame.h>
#include <patcheditor/ModuleExport.h>
#include <patcheditor/ObjectNames.h>
#include <patcheditor/PageRequest.h>
#include <patcheditor/TMarshallEvent.h>
#include <patcheditor/Version.h>
