#pragma once

class QVariant;

namespace NSTabCommon {

// The tab number that a window's private data names (CTabDialog::tabNumberOf has the rule).
int privateDataTabNumber(const QVariant& data);

} // namespace NSTabCommon
