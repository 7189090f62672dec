#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// One measured case: `run` is the work timed (or counted under callgrind), `tidy` the untimed
// work that must follow each run, such as draining requests left for destroyed windows, and
// `prepare` the untimed work before each run, such as a window shown to the state the run starts
// from. Figures are per unit: per window or per request for the cases that do many in one run.
struct Operation {
    std::string name;
    int units = 1;
    std::function<void()> run;
    std::function<void()> tidy = [] {};
    std::function<void()> prepare = [] {};
};

// Every case, ours beside its anchors: construct/*, open/*, request/*, growth/*, paint/*.
const std::vector<Operation>& operations();
// Null for an unknown name.
const Operation* findOperation(const std::string& name);
// Closes the windows the cases keep between runs; call before the host goes.
void closeOperationWindows();

} // namespace bench
