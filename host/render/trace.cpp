/*
 * Writes an execution trace as one JSON object per line and reads it back. Each TraceWriter event
 * method builds its object by hand at the end of line_. Line then ends it with a newline and
 * writes the buffer out once it reaches buffer_ bytes; Error and End also write it out at once.
 * Strings are escaped here, and text that is not well-formed UTF-8 goes to the JSON library
 * instead. ReadTrace parses a trace line by line, hands the events that change the paper to an
 * EventSink, and stops at end. The Base64 pair carries image bytes in the png field.
 */
#include "host/render/trace.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <cstring>
#include <string_view>

#include "host/runtime/exceptions.h"

namespace host {

using json = nlohmann::ordered_json;

namespace {

// The length of the well-formed UTF-8 sequence at p (at most n bytes), or 0.
// Overlong forms, surrogates and code points past U+10FFFF are not well formed.
size_t Utf8Length(const unsigned char* p, size_t n) {
  // cont requires byte i to exist and lie in [lo, hi], by default the continuation range.
  auto cont = [&](size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < n && p[i] >= lo && p[i] <= hi;
  };
  const unsigned char c = p[0];
  // Leads C0 and C1 could only start overlong two-byte forms, so two-byte leads start at C2.
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  // After E0 a second byte below A0 would be overlong; after ED one above 9F would encode a
  // surrogate.
  if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
  if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass U+10FFFF.
  if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  // Only bytes from 0x80 up reach here, so this rejects stray continuation bytes and leads F5 and
  // above.
  return 0;
}

// Appends text as a JSON string the way the trace has always been written:
// UTF-8 kept as it is; quote, backslash and control characters escaped. This
// runs for every published value, so it copies runs of plain bytes at once.
// A text that is not well-formed UTF-8 (a field stored in another encoding)
// is rare and goes through the JSON library, which replaces the faulty bytes.
void AppendString(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  // mark is where this string begins, so the fallback can throw away what was appended.
  const size_t mark = out.size();
  out += '"';
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t run = 0;  // start of the plain bytes not yet copied
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    // Printable ASCII other than quote and backslash joins the run, to be copied in one append.
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++i;
      continue;
    }
    // A well-formed multibyte letter also joins the run and is copied unchanged.
    if (c >= 0x80) {
      const size_t length = Utf8Length(p + i, n - i);
      if (length == 0) {
        // The partial output is dropped and the whole text is dumped again, non-ASCII kept and
        // faulty bytes replaced.
        out.resize(mark);
        out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
        return;
      }
      i += length;
      continue;
    }
    // The run before the escaped byte goes out first, keeping the order.
    out.append(text.data() + run, i - run);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    // The next run starts after the escaped byte.
    run = ++i;
  }
  out.append(text.data() + run, n - run);
  out += '"';
}

void AppendInt(std::string& out, long long value) {
  // 24 bytes hold any long long in decimal, sign included, so to_chars has room.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, end);
}

void AppendVariant(std::string& out, const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Integer: AppendInt(out, v.AsInt64()); break;
    // Statements rarely carry fractions: the library's shortest form is kept.
    case Variant::Kind::Float: out += json(v.AsDouble()).dump(); break;
    case Variant::Kind::Boolean: out += v.AsBool() ? "true" : "false"; break;
    case Variant::Kind::Text:
    // Dates are written as their string form.
    case Variant::Kind::Date: AppendString(out, v.AsString()); break;
    case Variant::Kind::Array: {
      out += '[';
      bool first = true;
      for (const auto& item : v.Items()) {
        if (!first) out += ',';
        first = false;
        // Nested arrays recurse, so they nest in the output too.
        AppendVariant(out, item);
      }
      out += ']';
      break;
    }
    // Any other kind is written as null.
    default: out += "null";
  }
}

// {"event":"NAME" — the opening every line shares.
void Open(std::string& line, std::string_view event) {
  (line += "{\"event\":\"") += event;
  // The opening leaves the object open for Field and the closing brace.
  line += '"';
}

// Writes the comma and the quoted name with its colon; it always follows Open, so the comma is
// always needed.
void Field(std::string& line, std::string_view name) {
  ((line += ",\"") += name) += "\":";
}

}  // namespace

void TraceWriter::Line(std::string& text) {
  text += '\n';
  // Lines pile up in line_ across events; callers pass line_ itself, so the size checked is the
  // whole buffer's.
  if (text.size() >= buffer_) Flush();
}

void TraceWriter::Flush() {
  // An empty buffer writes nothing, so calling Flush twice is harmless.
  if (line_.empty()) return;
  const bool written = std::fwrite(line_.data(), 1, line_.size(), out_) == line_.size();
  // The buffer is emptied even when the write fails, before the error is thrown.
  line_.clear();
  if (!written) throw HostError("não foi possível gravar o rastro da execução");
}

void TraceWriter::Sql(const std::string& text, const std::vector<Variant>& params) {
  Open(line_, "sql");
  Field(line_, "text");
  AppendString(line_, text);
  Field(line_, "params");
  line_ += '[';
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) line_ += ',';
    AppendVariant(line_, params[i]);
  }
  line_ += "]}";
  Line(line_);
}

void TraceWriter::Value(const std::string& key, const std::string& text) {
  // A report publishes a few keys over and over: each one's opening is made once.
  auto opening = value_openings_.find(key);
  if (opening == value_openings_.end()) {
    std::string made;
    Open(made, "value");
    Field(made, "key");
    AppendString(made, key);
    Field(made, "text");
    opening = value_openings_.emplace(key, std::move(made)).first;
  }
  line_ += opening->second;
  AppendString(line_, text);
  line_ += '}';
  Line(line_);
}

void TraceWriter::Page(int number) {
  Open(line_, "page");
  Field(line_, "number");
  AppendInt(line_, number);
  line_ += '}';
  Line(line_);
}

void TraceWriter::Section(int number, int page, By by) {
  Open(line_, "section");
  Field(line_, "number");
  AppendInt(line_, number);
  Field(line_, "page");
  AppendInt(line_, page);
  Field(line_, "by");
  // The closing brace comes with the quoted by value.
  line_ += by == By::Host ? "\"host\"}" : "\"report\"}";
  Line(line_);
}

void TraceWriter::Progress(int current, int total) {
  Open(line_, "progress");
  Field(line_, "current");
  AppendInt(line_, current);
  Field(line_, "total");
  AppendInt(line_, total);
  line_ += '}';
  Line(line_);
}

void TraceWriter::Label(const std::string& name, const LabelChange& change) {
  Open(line_, "label");
  Field(line_, "name");
  AppendString(line_, name);
  if (change.caption) {
    Field(line_, "caption");
    AppendString(line_, *change.caption);
  }
  if (change.visible) {
    Field(line_, "visible");
    line_ += *change.visible ? "true" : "false";
  }
  if (change.left) {
    Field(line_, "left");
    // left goes through the library, so a double gets its shortest form.
    line_ += json(*change.left).dump();
  }
  line_ += '}';
  Line(line_);
}

void TraceWriter::Shape(const std::string& name, bool visible) {
  Open(line_, "shape");
  Field(line_, "name");
  AppendString(line_, name);
  Field(line_, "visible");
  line_ += visible ? "true}" : "false}";
  Line(line_);
}

void TraceWriter::Image(const std::string& name, const std::string& png) {
  Open(line_, "image");
  Field(line_, "name");
  AppendString(line_, name);
  Field(line_, "png");
  // The Base64 text is plain ASCII, so AppendString copies it in one run.
  AppendString(line_, Base64Encode(png));
  line_ += '}';
  Line(line_);
}

void TraceWriter::Message(const std::string& text) {
  Open(line_, "message");
  Field(line_, "text");
  AppendString(line_, text);
  line_ += '}';
  Line(line_);
}

void TraceWriter::Error(const std::string& message, const std::string& param) {
  Open(line_, "error");
  Field(line_, "message");
  AppendString(line_, message);
  Field(line_, "param");
  // An empty param is written as null rather than "".
  if (param.empty()) line_ += "null";
  else AppendString(line_, param);
  line_ += '}';
  Line(line_);
  // The error line is handed to the file at once rather than waiting for the buffer to fill.
  Flush();
}

void TraceWriter::Form(const std::string& param, const std::string& message) {
  Open(line_, "form");
  Field(line_, "param");
  AppendString(line_, param);
  Field(line_, "message");
  AppendString(line_, message);
  line_ += '}';
  Line(line_);
}

void TraceWriter::End() {
  Open(line_, "end");
  line_ += '}';
  Line(line_);
  // End writes out whatever is left in the buffer.
  Flush();
}

namespace {

// Reads the log line by line; a malformed line is the log's fault, named with its line.
class TraceReader {
 public:
  explicit TraceReader(const std::string& path) : path_(path), in_(path) {
    if (!in_) throw HostError("trace " + path + ": cannot open the file for reading");
  }

  // The next event, or false at the end of the file. `quick` lets the caller skip
  // lines that cannot hold what it looks for without parsing them.
  template <typename Filter>
  bool Next(json& event, Filter&& wanted) {
    while (std::getline(in_, line_)) {
      ++number_;
      // Blank lines are skipped but still counted, so the line numbers in errors match the file.
      if (line_.find_first_not_of(" \t\r") == std::string::npos) continue;
      // The filter sees the raw line; a line it rejects is neither parsed nor checked.
      if (!wanted(line_)) continue;
      try {
        event = json::parse(line_);
      } catch (const json::exception& e) {
        throw HostError("trace " + path_ + ", line " + std::to_string(number_) + ": " + e.what());
      }
      // Valid JSON that is not an object with a string event field is still an error.
      if (!event.is_object() || !event.contains("event") || !event["event"].is_string()) {
        throw HostError("trace " + path_ + ", line " + std::to_string(number_) + ": not an event");
      }
      return true;
    }
    return false;
  }
  bool Next(json& event) {
    return Next(event, [](const std::string&) { return true; });
  }

  std::string Where() const { return "trace " + path_ + ", line " + std::to_string(number_); }

 private:
  std::string path_;
  std::ifstream in_;
  std::string line_;
  int number_ = 0;
};

std::string Text(const json& event, const char* key) {
  auto it = event.find(key);
  // A missing or non-string field gives an empty string.
  if (it == event.end() || !it->is_string()) return std::string();
  return it->get<std::string>();
}

}  // namespace

void ReadTrace(const std::string& path, EventSink& sink) {
  TraceReader reader(path);
  json event;
  while (reader.Next(event)) {
    const std::string kind = event["event"].get<std::string>();
    if (kind == "value") {
      sink.Value(Text(event, "key"), Text(event, "text"));
    } else if (kind == "page") {
      auto number = event.find("number");
      // A page event without an integer number is passed on as page 0.
      sink.Page(number != event.end() && number->is_number_integer() ? number->get<int>() : 0);
    } else if (kind == "section") {
      auto number = event.find("number");
      if (number == event.end() || !number->is_number_integer()) {
        throw HostError(reader.Where() + ": a section event without a number");
      }
      // The event's page field is not read; 0 is passed in its place.
      sink.Section(number->get<int>(), 0, Text(event, "by") == "host" ? EventSink::By::Host : EventSink::By::Report);
    } else if (kind == "label") {
      std::string caption;
      bool visible = false;
      double left = 0;
      EventSink::LabelChange change;
      // Each field present points at a local that lives through sink.Label; a field that is absent
      // or of the wrong type leaves that member of change as it was constructed.
      if (auto it = event.find("caption"); it != event.end() && it->is_string()) {
        caption = it->get<std::string>();
        change.caption = &caption;
      }
      if (auto it = event.find("visible"); it != event.end() && it->is_boolean()) {
        visible = it->get<bool>();
        change.visible = &visible;
      }
      if (auto it = event.find("left"); it != event.end() && it->is_number()) {
        left = it->get<double>();
        change.left = &left;
      }
      sink.Label(Text(event, "name"), change);
    } else if (kind == "shape") {
      // A shape event without a boolean visible is ignored.
      if (auto it = event.find("visible"); it != event.end() && it->is_boolean()) {
        sink.Shape(Text(event, "name"), it->get<bool>());
      }
    } else if (kind == "image") {
      // A missing png field decodes to no bytes.
      sink.Image(Text(event, "name"), Base64Decode(Text(event, "png")));
    } else if (kind == "end") {
      sink.End();
      // Lines after end are not read, so a malformed line there raises no error.
      break;
    }
    // sql, progress, message and error events do not show on paper.
  }
}

static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::string& bytes) {
  std::string out;
  // Four characters for each three bytes, rounded up: 5 bytes take 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  while (i + 2 < bytes.size()) {
    // Three bytes make 24 bits, written as four 6-bit indices.
    uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
    i += 3;
  }
  // One leftover byte gives two characters and ==; two give three characters and =.
  if (i < bytes.size()) {
    uint32_t n = uint8_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= uint8_t(bytes[i + 1]) << 8;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += (i + 1 < bytes.size()) ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64Decode(const std::string& text) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const char* p = std::strchr(kAlphabet, c);
    // strchr finds the terminator when c is '\0', hence the extra check; characters outside the
    // alphabet, = among them, are skipped.
    if (!p || c == '\0') continue;  // '=' and anything else end or pad
    acc = (acc << 6) | static_cast<uint32_t>(p - kAlphabet);
    bits += 6;
    // A byte is emitted each time 8 bits are gathered; fewer than 8 bits left at the end are
    // dropped.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

}  // namespace host
