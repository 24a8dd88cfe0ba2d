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
#include "report/output/compare_page.h"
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

// What the system said of the write that failed, in parentheses.
std::string writeFailureReason() {
    return std::string("(") + (errno != 0 ? std::strerror(errno) : "write failed") + ")";
}

// A picture is written as a design is saved: the old file stays whole until
// the new one is complete beside it, so a full disk or a killed run never
// leaves half a picture.
void writePicture(const std::string& name, const std::string& bytes, std::ostream& out) {
    if (name == standardOutputName) {
        errno = 0;
        out << bytes;
        out.flush();
        if (!out) {
            throw ReportFailure("cannot write to standard output " + writeFailureReason());
        }
        return;
    }
    errno = 0;
    const WriteOutcome outcome = replaceFile(name, bytes);
    if (outcome == WriteOutcome::NotRegularFile) {
        throw ReportFailure("cannot write (not a regular file)");
    }
    if (outcome != WriteOutcome::Written) {
        throw ReportFailure("cannot write " + writeFailureReason());
    }
}

enum class Outcome { Reported, Failed };

// The page is drawn once for both pictures; subject names it when it cannot
// be drawn.
template <typename DrawPage>
Outcome writePictures(const std::string& svgName, const std::string& pngName,
                      const std::string& subject, DrawPage drawPage, std::ostream& out,
                      std::ostream& err) {
    if (svgName.empty() && pngName.empty()) {
        return Outcome::Reported;
    }
    Outcome outcome = Outcome::Reported;
    try {
        const Page page = drawPage();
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
        sayFailure(err, subject, failure.what());
        outcome = Outcome::Failed;
    }
    return outcome;
}

Outcome writeAllPictures(const ReportOptions& options, const PictureNames& pictures,
                         const std::vector<DesignReport>& reports,
                         const std::vector<std::size_t>& places, std::ostream& out,
                         std::ostream& err) {
    if (options.pages == PageLayout::Compared) {
        if (reports.empty()) {
            return Outcome::Reported;  // each design has said why it failed
        }
        return writePictures(
            pictures.svg.front(), pictures.png.front(), "--compare",
            [&reports] { return comparePage(reports); }, out, err);
    }
    Outcome outcome = Outcome::Reported;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const DesignReport& report = reports[i];
        if (writePictures(
                pictures.svg[places[i]], pictures.png[places[i]], report.file,
                [&report] { return reportPage(report); }, out, err) == Outcome::Failed) {
            outcome = Outcome::Failed;
        }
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

// The report is the program's answer: a full disk, a closed standard output
// or a reader that has gone are failures like any other, said on err.
Outcome writeReportsChecked(const ReportOptions& options, const std::vector<DesignReport>& reports,
                            std::ostream& out, std::ostream& err) {
    errno = 0;
    writeReports(options, reports, out);
    out.flush();
    if (out) {
        return Outcome::Reported;
    }
    err << programName << ": cannot write the report to standard output " << writeFailureReason()
        << "\n";
    return Outcome::Failed;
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
    if (options.svgPath != standardOutputName && options.pngPath != standardOutputName &&
        writeReportsChecked(options, reports, out, err) == Outcome::Failed) {
        failed = true;
    }
    if (writeAllPictures(options, pictures, reports, places, out, err) == Outcome::Failed) {
        failed = true;
    }
    if (!failed) {
        return 0;
    }
    return options.designs.size() == 1 && reports.empty() ? 2 : 1;
}

}  // namespace lumepath::report
