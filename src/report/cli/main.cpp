// lumepath-report: the figures of LUMEPATH designs beside the main program.
#include <iostream>

#include "report/cli/report_run.h"

int main(int argc, char** argv) {
    return lumepath::report::runReport(argc, argv, std::cout, std::cerr);
}
