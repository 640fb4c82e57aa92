// Turns the event log of one run into the finished document.
//
// The log (JSON Lines, one event per line) already holds every decision: the
// values, the sections in print order and the page breaks. Rendering replays
// it: a section prints with the values current at that moment; label, shape
// and image events change layout objects from then on; bands stack down the
// page and are clipped at the bottom of the body, never re-paginated. A log
// without any page renders one page with section 1 (when the layout has it)
// and "Nenhum registro encontrado.".
//
// The log is read twice (once to count pages for "{pages}", once to draw) and
// each page is written as soon as it is finished, so memory does not grow with
// the page count. Faults (unreadable log, malformed line, unwritable output)
// are HostError naming the file.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "host/layout/layout.h"

namespace host {

enum class OutputFormat { Pdf, Html, Text };

struct RenderOptions {
  std::vector<int> zebra_sections;          // every second instance on a page is striped
  std::vector<int> colour_change_sections;  // drawn on the layout's change colour
  std::string title;                        // HTML <title>, PDF metadata
  std::string output_name;                  // the name errors give the output ("" for out_path)
  // The issue moment behind "{date}" and "{time}"; the epoch means "now".
  std::chrono::system_clock::time_point issued{};
  // The PDF drawn by cairo instead of the project's own writer: slower, kept
  // as the reference the writer is compared with.
  bool cairo_pdf = false;
};

// Reads the event log at trace_path and writes the document to out_path.
void RenderDocument(const Layout& layout, const std::string& trace_path, OutputFormat format,
                    const std::string& out_path, const RenderOptions& options);

}  // namespace host
