// The run: a failing design is named on one line of err and the others go
// on, so that comparing several designs is not stopped by one bad file.
#include "report/report_run.h"

#include <filesystem>
#include <ostream>

#include "core/utf8.h"
#include "report/command_line.h"
#include "report/page.h"
#include "report/png_writer.h"
#include "report/report_failure.h"
#include "report/report_json.h"
#include "report/report_text.h"
#include "report/svg_writer.h"

namespace lumepath::report {

namespace {

// One line on err: what failed and why, in printable text however the file
// is named.
void sayFailure(std::ostream& err, const std::string& subject, const std::string& reason) {
    err << programName << ": " << printableUtf8(subject) << ": " << printableUtf8(reason) << "\n";
}

// With several designs each page goes to its own file: OUT.svg becomes
// OUT-PRISM.svg for the design PRISM.DAT.
std::string pictureFileName(const std::string& requested, const std::string& design,
                            std::size_t designCount) {
    // The count is of the designs asked for, not of those that could be read. With two requested
    // and one failing, the surviving design still gets a suffixed file name.
    if (designCount <= 1) {
        return requested;
    }
    const std::filesystem::path path(requested);
    const std::string stem = std::filesystem::path(design).stem().string();
    // The picture goes to the folder of the requested path, and only the stem of the design's own
    // path is used: out/page.svg for in/PRISM.DAT becomes out/page-PRISM.svg.
    return (path.parent_path() / (path.stem().string() + "-" + stem + path.extension().string()))
        .string();
}

enum class Outcome { Reported, Failed };

Outcome writePictures(const ReportOptions& options, const DesignReport& report, std::ostream& err) {
    if (options.svgPath.empty() && options.pngPath.empty()) {
        return Outcome::Reported;
    }
    Outcome outcome = Outcome::Reported;
    try {
        // One page serves both writers. A failure while laying it out reaches the outer handler,
        // which names the design and skips both pictures.
        const Page page = reportPage(report);
        const std::size_t count = options.designs.size();
        const auto write = [&](const std::string& requested, auto writer) {
            if (requested.empty()) {
                return;
            }
            const std::string name = pictureFileName(requested, report.file, count);
            // Caught per picture, so that a failed SVG does not keep the PNG from being written.
            try {
                writer(page, name);
            } catch (const ReportFailure& failure) {
                sayFailure(err, name, failure.what());
                outcome = Outcome::Failed;
            }
        };
        write(options.svgPath, writeSvgFile);
        write(options.pngPath, writePngFile);
    } catch (const ReportFailure& failure) {
        sayFailure(err, report.file, failure.what());
        outcome = Outcome::Failed;
    }
    return outcome;
}

}  // namespace

int runReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ReportOptions options;
    // The test is for a present value, so a status of 0 ends the run here too.
    if (const std::optional<int> status = parseCommandLine(argc, argv, options, out, err)) {
        return *status;
    }
    std::vector<DesignReport> reports;
    bool failed = false;
    for (const std::string& file : options.designs) {
        try {
            // A failure in either step adds nothing, so reports can be shorter than
            // options.designs and an index into one does not fit the other.
            reports.push_back(buildDesignReport(file, readDesign(file), options.request));
        } catch (const ReportFailure& failure) {
            sayFailure(err, file, failure.what());
            failed = true;
        }
    }
    if (options.format == OutputFormat::Json) {
        // The shape follows the number of designs requested: one gives a bare object, or no output
        // if it failed, while several give an array even when one or none is left.
        if (options.designs.size() == 1) {
            if (!reports.empty()) {
                out << designReportJson(reports.front()).dump(2) << "\n";
            }
        } else {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const DesignReport& report : reports) {
                list.push_back(designReportJson(report));
            }
            out << list.dump(2) << "\n";
        }
    } else {
        for (std::size_t i = 0; i < reports.size(); ++i) {
            out << (i == 0 ? "" : "\n") << designReportText(reports[i]);
        }
        // comparisonText reads the first report, so the list must not be empty.
        if (options.designs.size() > 1 && !reports.empty()) {
            out << "\n" << comparisonText(reports);
        }
    }
    for (const DesignReport& report : reports) {
        if (writePictures(options, report, err) == Outcome::Failed) {
            failed = true;
        }
    }
    if (!failed) {
        return 0;
    }
    // Status 2 means that the only design requested gave no report. A failed picture, or any
    // failure among several designs, gives 1.
    return options.designs.size() == 1 && reports.empty() ? 2 : 1;
}

}  // namespace lumepath::report
