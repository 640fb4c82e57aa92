// The bytes of a PDF file: numbered objects, streams, the cross-reference
// table and the trailer. It knows nothing of pages or fonts; the PDF canvas
// and the font subsets build their objects on it.
//
// Objects are numbered by Reserve() before they are written, so that one may
// refer to another written later (a page to the page tree, every page to the
// one resource dictionary written at the end). Every object reserved must be
// written before Finish(). Every write, flush and close is checked: a failure
// is a HostError "PDF <name>: <cause>". Numbers are written without the C
// library's locale-aware printf, so a comma never becomes a decimal point.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <string_view>
#include <vector>

namespace host {

// Appends v with at most three decimals ("12.5", "-0.125", "3").
void AppendNumber(std::string& out, double v);
void AppendInt(std::string& out, long long v);
// v as AppendNumber writes it, so that positions written relative to each
// other do not drift.
double RoundedNumber(double v);
// zlib's deflate at its fastest level; what /FlateDecode reads.
std::string Deflate(std::string_view data);
// A text string for the document information: UTF-16BE with its mark, in hex.
std::string PdfTextString(std::string_view utf8);
// Four hex digits of a UTF-16 unit, and UTF-8 text as UTF-16BE hex digits
// (what text strings and ToUnicode maps hold).
void AppendHex16(std::string& out, unsigned unit);
void AppendUtf16Hex(std::string& out, std::string_view utf8);

// Deflates one piece at a time on a thread of its own, so that a page is
// compressed while the next one is drawn.
class BackgroundDeflate {
 public:
  BackgroundDeflate();
  ~BackgroundDeflate();
  BackgroundDeflate(const BackgroundDeflate&) = delete;
  BackgroundDeflate& operator=(const BackgroundDeflate&) = delete;

  // Hands over data; the previous piece must have been taken.
  void Submit(std::string data);
  // Waits for the piece submitted last, deflated.
  std::string Take();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string input_, output_;
  bool has_input_ = false, done_ = false, failed_ = false, stop_ = false;
  std::thread worker_;
};

class PdfFile {
 public:
  // name: what errors call the file (the path the user gave).
  PdfFile(const std::string& path, std::string name);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  int Reserve();
  // A whole object: "<dictionary or value>".
  void WriteObject(int id, std::string_view body);
  // A stream object; dictionary holds the entries besides /Length and /Filter.
  void WriteStream(int id, std::string_view dictionary, std::string_view data, bool deflate);
  // A stream object whose data is deflated already.
  void WriteDeflated(int id, std::string_view dictionary, std::string_view packed);
  // The cross-reference table and the trailer; the file is flushed and closed.
  void Finish(int catalog, int info);

  [[noreturn]] void Fail(int error) const;

 private:
  void Write(std::string_view bytes);
  void Begin(int id);

  std::string name_;
  std::FILE* file_ = nullptr;
  long long offset_ = 0;
  std::vector<long long> offsets_{0};  // by object number; -1 reserved, not written
  std::string scratch_;
};

}  // namespace host
