#pragma once

// Turns the real event loop: posted events, then deferred deletes, `rounds` times, so that chains
// of requests that post further requests settle.
void settleEvents(int rounds = 4);
