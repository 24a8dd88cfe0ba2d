// lumepath-report: the figures of LUMEPATH designs beside the main program.
#include <csignal>
#include <iostream>

#include "report/cli/report_run.h"
#include "report/cli/standard_streams.h"

int main(int argc, char** argv) {
    lumepath::report::prepareStandardStreams();
    // A picture past the file-size limit is then a write that fails with
    // EFBIG, which the report says, instead of a silent kill.
    std::signal(SIGXFSZ, SIG_IGN);
    return lumepath::report::runReport(argc, argv, std::cout, std::cerr);
}
