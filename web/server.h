// rpthost serve: the reports in a browser.
//
// A page lists the reports; each report's form is built from its parameter
// definitions, and the server runs the report's own form rules on every
// change so the page can enable, require and clear fields as the report
// wants. A run goes in the background (the page polls its progress), shows a
// refusal at the parameter it names and ends in an HTML preview with
// downloads of the PDF, the HTML and the text.
//
// The server listens on loopback unless told otherwise. Report names must be
// in the plug-in folder's list, parameter names in the report's definitions,
// picker tables in the fixed list of pickers.h, and downloads come only from
// a run's own folder.
#pragma once

#include <string>

namespace web {

struct ServeOptions {
  std::string database;        // "" for the demo database
  std::string plugin_folder;   // the folder the reports are listed from
  std::string address = "127.0.0.1";
  int port = 8080;             // 0 takes any free port
};

// Serves until SIGINT or SIGTERM; prints the address it listens on as
// "rpthost: http://ADDRESS:PORT/" on standard output. The exit code: 0, or 3
// when the port cannot be bound.
int Serve(const ServeOptions& options);

}  // namespace web
