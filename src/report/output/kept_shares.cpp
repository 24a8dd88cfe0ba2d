#include "report/output/kept_shares.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

namespace lumepath::report {

namespace {

// Beyond a few helpers the heights run out before the threads have started.
constexpr unsigned mostHelpers = 7;
constexpr std::size_t heightsPerHelper = 3;

}  // namespace

std::vector<double> keptAtEach(const BeamGeometry& beam, PrismKind kind, double index,
                               const std::vector<double>& heightsMm,
                               const FieldDirection& direction, const QuadratureRule& rule) {
    std::vector<double> shares(heightsMm.size());
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    // Each worker takes the next height not yet taken, so that a worker that
    // starts late or not at all leaves its heights to the others.
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < heightsMm.size() && !failed; i = next++) {
                shares[i] = keptInDirectionBy(beam, kind, index, heightsMm[i], direction, rule);
            }
        } catch (...) {
            if (!failed.exchange(true)) {
                failure = std::current_exception();
            }
        }
    };
    const unsigned helpers =
        std::min({std::max(std::thread::hardware_concurrency(), 1u) - 1, mostHelpers,
                  static_cast<unsigned>(heightsMm.size() / heightsPerHelper)});
    std::vector<std::thread> threads;
    try {
        for (unsigned helper = 0; helper < helpers; ++helper) {
            threads.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // No more threads to be had (none at all in a build without them):
        // the ones started and this one share the rest.
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return shares;
}

}  // namespace lumepath::report
