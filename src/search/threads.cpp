#include "search/threads.h"

#include <algorithm>

namespace {

int thread_count = 1;

}  // namespace

int SearchThreads() { return thread_count; }

void SetSearchThreads(int threads) { thread_count = std::clamp(threads, 1, MAX_SEARCH_THREADS); }

void StartHelpers(Worker&, Side) {}
void StopHelpers(Worker&) {}

uint64_t SearchNodes() { return WorkerNodes(MainWorker()); }
