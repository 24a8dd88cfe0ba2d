// The report page's diagram panels: the main screen's light-path picture in
// one of its views, scaled into a frame with a title, a legend, the side
// view's dimensions and a scale bar.
#pragma once

#include <string>

#include "report/model/design_report.h"
#include "report/output/page_builder.h"

namespace lumepath::report {

struct DiagramPanel {
    RayView view;
    PagePoint corner;  // top left
    double scale;      // page pixels per screen pixel
    std::string title;
    std::string subtitle;
};

void addDiagramPanel(PageBuilder& builder, const DesignReport& report, const DiagramPanel& panel);

}  // namespace lumepath::report
