#include "BenchWindows.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QObject>
#include <QWidget>

#include "BenchHost.h"

namespace bench {

namespace {

// Loop turns allowed for a posted request to arrive; far more than it ever takes.
constexpr int turnLimit = 100;

// PATCHEDITOR_BENCH_EXTRA_BYTES=N gives every window one more object holding an N-byte block: the
// added work per window that the instruction-count gate must notice.
int extraBytesPerWindow()
{
    static const int bytes =
        std::max(0, qEnvironmentVariableIntValue("PATCHEDITOR_BENCH_EXTRA_BYTES"));
    return bytes;
}

class ExtraBlock : public QObject {
public:
    ExtraBlock(QObject* owner, int bytes) : QObject(owner), block(std::size_t(bytes)) {}

private:
    std::vector<char> block;
};

} // namespace

QWidget* createEditorWindow()
{
    QWidget* window = BenchHost::instance().addOn()->CreateEditorWindow(openKind, nullptr);
    if (!window)
        fail("CreateEditorWindow gave no window");
    if (const int bytes = extraBytesPerWindow())
        new ExtraBlock(window, bytes);
    return window;
}

bool showsFirstPage(QWidget* window, int embeddedBefore)
{
    return BenchHost::instance().componentHost().embedded() > embeddedBefore &&
           currentTab(window) == openPage;
}

void awaitFirstPage(QWidget* window, int embeddedBefore)
{
    for (int turn = 0; turn < turnLimit; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (showsFirstPage(window, embeddedBefore))
            return;
    }
    fail("the first page never arrived");
}

} // namespace bench
