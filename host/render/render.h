// Turns the event log of one run into the finished document.
//
// The log of its paper events (event_log.h) already holds every decision: the
// values, the sections in print order and the page breaks. Rendering replays
// it: a section prints with the values current at that moment; label, shape
// and image events change layout objects from then on; bands stack down the
// page and are clipped at the bottom of the body, never re-paginated. A log
// without any page renders one page with section 1 (when the layout has it)
// and "Nenhum registro encontrado.".
//
// The log counts its pages as it is recorded, so "{pages}" is known before the
// first page; each page is written as soon as it is finished. Faults
// (unreadable trace file, malformed line, unwritable output) are HostError
// naming the file.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "host/layout/layout.h"
#include "host/report/event_log.h"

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

// Writes the document of a run, drawn from its paper events, to out_path.
void RenderDocument(const Layout& layout, const EventLog& log, OutputFormat format, const std::string& out_path,
                    const RenderOptions& options);

// The same from a trace file kept from a run (JSON Lines, see trace.h); a
// malformed line is named with its file and line.
void RenderDocument(const Layout& layout, const std::string& trace_path, OutputFormat format,
                    const std::string& out_path, const RenderOptions& options);

}  // namespace host
