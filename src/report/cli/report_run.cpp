// The run: a failing design is named on one line of err and the others go
// on, so that comparing several designs is not stopped by one bad file.
#include "report/cli/report_run.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "core/utf8.h"
#include "folder/replace_file.h"
#include "report/cli/command_line.h"
#include "report/cli/picture_names.h"
#include "report/model/report_failure.h"
#include "report/output/page.h"
#include "report/output/png_writer.h"
#include "report/output/report_json.h"
#include "report/output/report_text.h"
#include "report/output/svg_writer.h"

namespace lumepath::report {

namespace {

// One line on err: what failed and why, in printable text however the file
// is named.
void sayFailure(std::ostream& err, const std::string& subject, const std::string& reason) {
    err << programName << ": " << printableUtf8(subject) << ": " << printableUtf8(reason) << "\n";
}

// A picture is written as a design is saved: the old file stays whole until
// the new one is complete beside it, so a full disk or a killed run never
// leaves half a picture.
void writePicture(const std::string& name, const std::string& bytes, std::ostream& out) {
    if (name == standardOutputName) {
        out << bytes;
        out.flush();
        if (!out) {
            throw ReportFailure("cannot write to standard output");
        }
        return;
    }
    errno = 0;
    if (replaceFile(name, bytes) != WriteOutcome::Written) {
        throw ReportFailure(std::string("cannot write (") +
                            (errno != 0 ? std::strerror(errno) : "write failed") + ")");
    }
}

enum class Outcome { Reported, Failed };

Outcome writePictures(const std::string& svgName, const std::string& pngName,
                      const DesignReport& report, std::ostream& out, std::ostream& err) {
    if (svgName.empty() && pngName.empty()) {
        return Outcome::Reported;
    }
    Outcome outcome = Outcome::Reported;
    try {
        const Page page = reportPage(report);
        const auto write = [&](const std::string& name, auto document) {
            if (name.empty()) {
                return;
            }
            try {
                writePicture(name, document(page), out);
            } catch (const ReportFailure& failure) {
                sayFailure(err, name, failure.what());
                outcome = Outcome::Failed;
            }
        };
        write(svgName, svgDocument);
        write(pngName, pngDocument);
    } catch (const ReportFailure& failure) {
        sayFailure(err, report.file, failure.what());
        outcome = Outcome::Failed;
    }
    return outcome;
}

void writeReports(const ReportOptions& options, const std::vector<DesignReport>& reports,
                  std::ostream& out) {
    if (options.format == OutputFormat::Json) {
        out << reportsJson(reports,
                           options.designs.size() == 1 ? JsonShape::OneObject : JsonShape::Array);
        return;
    }
    for (std::size_t i = 0; i < reports.size(); ++i) {
        out << (i == 0 ? "" : "\n") << designReportText(reports[i]);
    }
    if (options.designs.size() > 1 && !reports.empty()) {
        out << "\n" << comparisonText(reports);
    }
}

}  // namespace

int runReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ReportOptions options;
    if (const std::optional<int> status = parseCommandLine(argc, argv, options, out, err)) {
        return *status;
    }
    PictureNames pictures;
    try {
        pictures = pictureNames(options);
    } catch (const ReportFailure& failure) {
        err << programName << ": " << printableUtf8(failure.what()) << "\n";
        return 2;
    }
    std::vector<DesignReport> reports;
    std::vector<std::size_t> places;  // of each report among the designs
    bool failed = false;
    for (std::size_t place = 0; place < options.designs.size(); ++place) {
        const std::string& file = options.designs[place];
        try {
            reports.push_back(buildDesignReport(file, readDesign(file), options.request));
            places.push_back(place);
        } catch (const ReportFailure& failure) {
            sayFailure(err, file, failure.what());
            failed = true;
        }
    }
    // A picture on standard output is all that goes there.
    if (options.svgPath != standardOutputName && options.pngPath != standardOutputName) {
        writeReports(options, reports, out);
    }
    for (std::size_t i = 0; i < reports.size(); ++i) {
        if (writePictures(pictures.svg[places[i]], pictures.png[places[i]], reports[i], out, err) ==
            Outcome::Failed) {
            failed = true;
        }
    }
    if (!failed) {
        return 0;
    }
    return options.designs.size() == 1 && reports.empty() ? 2 : 1;
}

}  // namespace lumepath::report
