/*
 * Cuts a session down by trying it without one run of its steps at a time, keeping each shorter
 * session that the caller's predicate still calls failing and shortening the runs when no cut
 * works.
 */
#include "session/SessionShrink.h"

#include <algorithm>

Session shrinkSession(const Session& failing, const std::function<bool(const Session&)>& stillFails,
                      std::chrono::steady_clock::time_point deadline)
{
    Session shortest = failing;
    std::size_t parts = 2;
    while (shortest.size() >= 2 && std::chrono::steady_clock::now() < deadline) {
        // Rounded up so that `parts` runs cover the session: 7 steps in 2 parts make runs of 4 and
        // 3.
        const std::size_t length = (shortest.size() + parts - 1) / parts;
        bool shrunk = false;
        for (std::size_t start = 0; start < shortest.size(); start += length) {
            if (std::chrono::steady_clock::now() >= deadline)
                return shortest;
            Session rest(shortest.begin(), shortest.begin() + std::ptrdiff_t(start));
            rest.insert(rest.end(),
                        shortest.begin() +
                            std::ptrdiff_t(std::min(start + length, shortest.size())),
                        shortest.end());
            if (stillFails(rest)) {
                shortest = std::move(rest);
                parts = std::max<std::size_t>(parts - 1, 2);
                shrunk = true;
                break;
            }
        }
        if (shrunk)
            continue;
        // Runs of a single step were just tried in vain.
        if (parts >= shortest.size())
            break;
        parts = std::min(parts * 2, shortest.size());
    }
    return shortest;
}
