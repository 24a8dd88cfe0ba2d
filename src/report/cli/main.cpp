// lumepath-report: the figures of LUMEPATH designs beside the main program.
#include <iostream>

#include "report/cli/report_run.h"
#include "report/cli/standard_streams.h"

int main(int argc, char** argv) {
    lumepath::report::prepareStandardStreams();
    return lumepath::report::runReport(argc, argv, std::cout, std::cerr);
}
