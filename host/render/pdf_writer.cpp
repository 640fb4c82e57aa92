/*
 * Writes a PDF file from start to end. Free functions format numbers, UTF-16 hex text and deflated
 * data. PdfFile streams each object to a buffered stdio file and counts every byte in offset_.
 * Reserve hands out object numbers, Begin records where each object starts, and Finish turns those
 * positions into the cross-reference table and trailer before it flushes and closes the file.
 * BackgroundDeflate runs Deflate on a worker thread; callers alternate Submit and Take, and the
 * packed result can go to WriteDeflated.
 */
#include "host/render/pdf_writer.h"

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"

namespace host {

// to_chars cannot write past the 24-byte buffer, since the longest long long, its minimum with
// sign, takes 20 characters.
void AppendInt(std::string& out, long long v) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  out.append(buffer, end);
}

void AppendNumber(std::string& out, double v) {
  // Scales to thousandths and rounds once, so the integer and fraction parts come from one rounded
  // value: 12.5 gives n = 12500 and prints "12.5", and 0.0004 gives n = 0 and prints "0".
  long long n = std::llround(v * 1000);
  // The sign is written on its own so that the division and remainder work on a non-negative
  // value: -0.125 gives "-", then "0", then ".125". A value that rounds to zero gets no sign.
  if (n < 0) {
    out += '-';
    n = -n;
  }
  AppendInt(out, n / 1000);
  int fraction = static_cast<int>(n % 1000);
  if (fraction == 0) return;
  // Always three digits after the point, with trailing zeros dropped afterwards: fraction 500
  // becomes ".500" then ".5", and 50 becomes ".050" then ".05". The trim stops at a nonzero digit
  // because fraction is not 0.
  char digits[4] = {'.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                    static_cast<char>('0' + fraction % 10)};
  int length = 4;
  while (digits[length - 1] == '0') --length;
  out.append(digits, static_cast<size_t>(length));
}

// Uses the same scaling and rounding as AppendNumber, so the value returned equals the number
// AppendNumber prints for v.
double RoundedNumber(double v) { return static_cast<double>(std::llround(v * 1000)) / 1000; }

std::string Deflate(std::string_view data) {
  // compressBound is the largest output this input can produce, so compress2 has room enough. size
  // then receives the real compressed length, and the string shrinks to it.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), Z_BEST_SPEED) != Z_OK) {
    throw HostError("PDF: compression failed");
  }
  out.resize(size);
  return out;
}

void AppendHex16(std::string& out, unsigned unit) {
  static const char kHex[] = "0123456789ABCDEF";
  // Writes the low 16 bits as exactly four uppercase digits, most significant first: 0xE9 gives
  // "00E9".
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

void AppendUtf16Hex(std::string& out, std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    // The loop has no step of its own, so it relies on NextCodePoint moving i past each sequence
    // it decodes.
    char32_t c = NextCodePoint(utf8, i);
    // Code points beyond U+FFFF become a surrogate pair. U+1F600 minus 0x10000 is 0xF600, which
    // gives 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      AppendHex16(out, 0xD800 + (c >> 10));
      AppendHex16(out, 0xDC00 + (c & 0x3FF));
    } else {
      AppendHex16(out, c);
    }
  }
}

std::string PdfTextString(std::string_view utf8) {
  // FEFF is the byte-order mark that tells a PDF reader to take the hex string as UTF-16BE rather
  // than PDFDocEncoding.
  std::string out = "<FEFF";
  AppendUtf16Hex(out, utf8);
  out += '>';
  return out;
}

// worker_ is the last member declared, so the mutex, condition variable and flags are built before
// Run touches them.
BackgroundDeflate::BackgroundDeflate() : worker_([this] { Run(); }) {}

BackgroundDeflate::~BackgroundDeflate() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // stop_ is set under the lock so that Run cannot miss it between testing its predicate and
    // waiting. join lets a deflate already under way finish first.
    stop_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void BackgroundDeflate::Submit(std::string data) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces any input the worker has not picked up. Clearing done_ makes the next Take wait for
    // this piece and not return an older result.
    input_ = std::move(data);
    has_input_ = true;
    done_ = false;
  }
  changed_.notify_all();
}

std::string BackgroundDeflate::Take() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Blocks until Run publishes a result. Clearing done_ lets each result satisfy one Take.
  changed_.wait(lock, [this] { return done_; });
  done_ = false;
  // A compression error in the worker is raised here, on the caller's thread, as the same
  // HostError that Deflate throws.
  if (failed_) throw HostError("PDF: compression failed");
  return std::move(output_);
}

void BackgroundDeflate::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // stop_ is checked first, so a piece that was submitted but not started is dropped when the
    // destructor runs.
    changed_.wait(lock, [this] { return stop_ || has_input_; });
    if (stop_) return;
    has_input_ = false;
    std::string data = std::move(input_);
    // Unlocked during Deflate so that Submit and Take on the drawing thread are not held up by
    // compression.
    lock.unlock();
    std::string packed;
    bool failed = false;
    // Every exception is caught here, because one leaving the thread's function would call
    // std::terminate.
    try {
      packed = Deflate(data);
    } catch (...) {
      failed = true;
    }
    lock.lock();
    output_ = std::move(packed);
    failed_ = failed;
    done_ = true;
    changed_.notify_all();
  }
}

PdfFile::PdfFile(const std::string& path, std::string name) : name_(std::move(name)) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) Fail(errno);
  // Fail throws, so this runs only on an open file. The 1 MiB buffer batches the many small
  // writes.
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  // Bytes above 127 in the comment tell transfer programs the file is binary.
  Write("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

PdfFile::~PdfFile() {
  if (file_) std::fclose(file_);
}

void PdfFile::Fail(int error) const {
  // stdio does not promise to set errno on failure, so a zero error is reported as EIO and the
  // message always names a cause.
  throw HostError("PDF " + name_ + ": " + std::strerror(error != 0 ? error : EIO));
}

void PdfFile::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  // Cleared first so that Fail sees the cause from this fwrite and not from an earlier call.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno);
  // offset_ counts every byte, the header included, and so gives each object's position for the
  // cross-reference table.
  offset_ += static_cast<long long>(bytes.size());
}

int PdfFile::Reserve() {
  // Numbers start at 1 because offsets_ begins with the entry for object 0. -1 marks a number as
  // reserved but not written.
  offsets_.push_back(-1);
  return static_cast<int>(offsets_.size() - 1);
}

void PdfFile::Begin(int id) {
  // id must come from Reserve, since the index is not checked. The offset recorded is where "N 0
  // obj" begins.
  offsets_[static_cast<size_t>(id)] = offset_;
  scratch_.clear();
  AppendInt(scratch_, id);
  scratch_ += " 0 obj\n";
  Write(scratch_);
}

void PdfFile::WriteObject(int id, std::string_view body) {
  Begin(id);
  Write(body);
  Write("\nendobj\n");
}

void PdfFile::WriteStream(int id, std::string_view dictionary, std::string_view data, bool deflate) {
  std::string packed;
  // Deflating before Begin means a compression failure throws before any byte of the object is
  // written.
  if (deflate) packed = Deflate(data);
  const std::string_view bytes = deflate ? std::string_view(packed) : data;
  Begin(id);
  scratch_ = "<<";
  scratch_ += dictionary;
  scratch_ += "/Length ";
  // /Length is the count of bytes actually written, which is the packed size when deflated.
  AppendInt(scratch_, static_cast<long long>(bytes.size()));
  if (deflate) scratch_ += "/Filter/FlateDecode";
  scratch_ += ">>\nstream\n";
  Write(scratch_);
  Write(bytes);
  Write("\nendstream\nendobj\n");
}

void PdfFile::WriteDeflated(int id, std::string_view dictionary, std::string_view packed) {
  Begin(id);
  scratch_ = "<<";
  scratch_ += dictionary;
  scratch_ += "/Length ";
  AppendInt(scratch_, static_cast<long long>(packed.size()));
  scratch_ += "/Filter/FlateDecode>>\nstream\n";
  Write(scratch_);
  Write(packed);
  Write("\nendstream\nendobj\n");
}

void PdfFile::Finish(int catalog, int info) {
  // startxref must point at the "xref" keyword, which is the next byte to be written.
  const long long xref = offset_;
  std::string table = "xref\n0 ";
  AppendInt(table, static_cast<long long>(offsets_.size()));
  // Object 0 is the free entry with generation 65535. Each entry is exactly 20 bytes, counting the
  // space before the newline.
  table += "\n0000000000 65535 f \n";
  for (size_t id = 1; id < offsets_.size(); ++id) {
    // An unwritten object would still have -1, which has no place in the table, so Finish throws
    // instead.
    if (offsets_[id] < 0) throw HostError("PDF " + name_ + ": object " + std::to_string(id) + " never written");
    std::string digits;
    AppendInt(digits, offsets_[id]);
    // Offsets are zero-padded to ten digits: 1234 becomes "0000001234".
    table.append(10 - digits.size(), '0');
    table += digits;
    table += " 00000 n \n";
  }
  table += "trailer\n<</Size ";
  AppendInt(table, static_cast<long long>(offsets_.size()));
  table += "/Root ";
  AppendInt(table, catalog);
  table += " 0 R/Info ";
  AppendInt(table, info);
  table += " 0 R>>\nstartxref\n";
  AppendInt(table, xref);
  table += "\n%%EOF\n";
  Write(table);
  std::FILE* file = file_;
  // file_ is cleared before closing, so the destructor never closes this stream again, whether or
  // not Fail throws below.
  file_ = nullptr;
  errno = 0;
  // The flush pushes out what is still held in the buffer, and ferror catches earlier write
  // errors. errno is saved before fclose can change it.
  if (std::fflush(file) != 0 || std::ferror(file)) {
    const int error = errno;
    std::fclose(file);
    Fail(error);
  }
  errno = 0;
  if (std::fclose(file) != 0) Fail(errno);
}

}  // namespace host
