/*
 * Opens Firebird databases through the client's object interface and runs statements on them.
 * Named parameters become "?" marks whose input message is built from the kinds of the values, and
 * query results are decoded row by row into a ColumnStore. Impl holds the attachment, the one open
 * transaction and a status that turns errors into FbException; the public calls catch those and
 * throw HostError naming the database and the statement. A connection comes from Open or Create
 * and runs statements in its current transaction; Commit ends that transaction and starts the
 * next, and destruction commits a read-write transaction and rolls back a read-only one.
 */
#include "host/data/connection.h"

#include <firebird/Interface.h>

#include <dlfcn.h>
#include <langinfo.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <strings.h>

#include "host/data/column_store.h"
#include "host/data/server_login.h"
#include "host/runtime/exceptions.h"

namespace host {

using namespace Firebird;

namespace {

// The client converts file names between UTF-8 and the character set of the
// process's locale; a program starts in the C locale (ASCII), where a folder
// named "ção" cannot be converted. Paths here are UTF-8, so the conversion is
// made an identity. Only the character type changes: numbers and messages
// keep their locale.
void UseUtf8FileNames() {
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The engine reads its configuration from the folder FIREBIRD names; unless
// the user chose one, it is the project's own beside this library, which opens
// database files shared so that several runs may read one office database.
void UseProjectEngineConfiguration() {
  // A non-empty FIREBIRD set by the user wins; an empty one counts as unset.
  if (const char* chosen = std::getenv("FIREBIRD"); chosen && *chosen) return;
  Dl_info info{};
  // dladdr finds the file this function was loaded from, which locates the library's own folder;
  // if it fails, nothing changes.
  if (!dladdr(reinterpret_cast<void*>(&UseProjectEngineConfiguration), &info) || !info.dli_fname) return;
  const std::filesystem::path folder = std::filesystem::absolute(info.dli_fname).parent_path() / "firebird";
  std::error_code ec;
  // The folder is used only if it really holds a configuration; otherwise the client keeps its
  // default.
  if (std::filesystem::exists(folder / "firebird.conf", ec)) setenv("FIREBIRD", folder.c_str(), 1);
}

IMaster* Master() {
  // Built once on first use, with both settings applied before the first client interface is
  // obtained; every other function reaches the client through this.
  static IMaster* master = [] {
    UseUtf8FileNames();
    UseProjectEngineConfiguration();
    return fb_get_master_interface();
  }();
  return master;
}

std::string FormatStatus(const IStatus* status) {
  char buf[2048];
  // formatStatus takes a non-const status, hence the cast.
  Master()->getUtilInterface()->formatStatus(buf, sizeof buf, const_cast<IStatus*>(status));
  return buf;
}

// Owns a Firebird status object and turns its errors into HostError.
class StatusHolder {
 public:
  StatusHolder() : wrapper_(Master()->getStatus()) {}
  ~StatusHolder() { wrapper_.dispose(); }
  // Overloads & so that &holder gives the wrapper pointer the client calls expect.
  ThrowStatusWrapper* operator&() { return &wrapper_; }
  ThrowStatusWrapper* get() { return &wrapper_; }

 private:
  ThrowStatusWrapper wrapper_;
};

// Shortens a statement for error messages: leading blanks are dropped, the text is cut to at most
// 120 characters with "..." when cut, and line breaks and tabs become spaces. For example, a
// 200-character statement keeps 117 characters plus "...". An all-blank statement gives empty
// text.
std::string FirstLine(const std::string& sql) {
  std::string s = sql;
  size_t start = s.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  s = s.substr(start);
  if (s.size() > 120) s = s.substr(0, 117) + "...";
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return s;
}

// Builds "banco de dados <db>: <what>: <status>", adds the statement's first line when one is
// given, and always throws.
[[noreturn]] void Fail(const std::string& database, const std::string& what, const FbException& e,
                       const std::string& sql = "") {
  std::string msg = "banco de dados " + database + ": " + what + ": " + FormatStatus(e.getStatus());
  if (!sql.empty()) msg += "\n  no comando: " + FirstLine(sql);
  throw HostError(msg);
}

// One input message built from the values a statement's "?" marks take.
struct InputMessage {
  // Owned reference, released with the message whether it came straight from the statement or from
  // a builder.
  IMessageMetadata* meta = nullptr;
  std::vector<unsigned char> buffer;
  ~InputMessage() {
    if (meta) meta->release();
  }
};

// Writes value v into slot j of an input message laid out by meta; a text's
// slot must have been sized for it.
void WriteInput(ThrowStatusWrapper* st, IMessageMetadata* meta, unsigned char* buf, unsigned j, const Variant& v) {
  // Offsets come from meta, so the same function fills a freshly built buffer and one being
  // reused.
  auto* null_flag = reinterpret_cast<short*>(buf + meta->getNullOffset(st, j));
  unsigned char* p = buf + meta->getOffset(st, j);
  *null_flag = 0;
  switch (v.kind()) {
    case Variant::Kind::Integer:
    case Variant::Kind::Boolean: {
      ISC_INT64 x = v.AsInt64();
      memcpy(p, &x, sizeof x);
      break;
    }
    case Variant::Kind::Float: {
      double x = v.AsDouble();
      memcpy(p, &x, sizeof x);
      break;
    }
    // Must choose as BuildInput did: a whole day number was typed DATE, anything else TIMESTAMP.
    // For example, 45000.25 gives day 45000 plus 0.25 * 864000000 = 216000000 time units, since
    // Firebird times count tenths of milliseconds.
    case Variant::Kind::Date: {
      double d = v.AsDouble();
      double day = std::floor(d);
      // kFirebirdDayOffset converts between this program's day count and Firebird's.
      ISC_DATE date = static_cast<ISC_DATE>(day) + kFirebirdDayOffset;
      if (d == day) {
        memcpy(p, &date, sizeof date);
      } else {
        ISC_TIMESTAMP ts{date, static_cast<ISC_TIME>(std::llround((d - day) * 864000000.0))};
        memcpy(p, &ts, sizeof ts);
      }
      break;
    }
    // A VARYING slot holds a two-byte length, then the bytes; its length was set from this text
    // when the message was built.
    case Variant::Kind::Text: {
      const std::string text = v.AsString();
      auto len = static_cast<ISC_USHORT>(text.size());
      memcpy(p, &len, sizeof len);
      memcpy(p + sizeof len, text.data(), text.size());
      break;
    }
    // Null and any other kind: only the null flag is set, and the slot's bytes stay as they were.
    default:
      *null_flag = -1;
      break;
  }
}

void BuildInput(ThrowStatusWrapper* st, IStatement* stmt, const ParsedStatement& ps,
                const std::vector<Variant>& values, InputMessage& msg) {
  IMessageMetadata* in = stmt->getInputMetadata(st);
  unsigned count = in->getCount(st);
  // No marks: the statement's own metadata serves and its ownership passes to msg. The buffer
  // stays empty, so callers pass no message data.
  if (count == 0) {
    msg.meta = in;
    return;
  }
  // The builder starts from the statement's layout, which is not needed afterwards.
  IMetadataBuilder* b = in->getBuilder(st);
  in->release();
  for (unsigned j = 0; j < count; ++j) {
    // ps.slots[j] picks the value for the j-th mark. Each slot's type comes from its value's kind,
    // and "| 1" marks the slot nullable.
    const Variant& v = values[ps.slots[j]];
    switch (v.kind()) {
      case Variant::Kind::Integer:
      case Variant::Kind::Boolean:
        b->setType(st, j, SQL_INT64 | 1);
        b->setLength(st, j, sizeof(ISC_INT64));
        b->setScale(st, j, 0);
        break;
      case Variant::Kind::Float:
        b->setType(st, j, SQL_DOUBLE | 1);
        b->setLength(st, j, sizeof(double));
        b->setScale(st, j, 0);
        break;
      case Variant::Kind::Date: {
        double d = v.AsDouble();
        if (d == std::floor(d)) {
          b->setType(st, j, SQL_TYPE_DATE | 1);
          b->setLength(st, j, sizeof(ISC_DATE));
        } else {
          b->setType(st, j, SQL_TIMESTAMP | 1);
          b->setLength(st, j, sizeof(ISC_TIMESTAMP));
        }
        b->setScale(st, j, 0);
        break;
      }
      case Variant::Kind::Text:
        b->setType(st, j, SQL_VARYING | 1);
        // Sized to this text and at least 1 byte, so a longer text later needs a new message.
        b->setLength(st, j, static_cast<unsigned>(std::max<size_t>(v.AsString().size(), 1)));
        b->setCharSet(st, j, 4 /* UTF8 */);
        b->setScale(st, j, 0);
        break;
      default:  // null: keep the type the statement expects
        break;
    }
  }
  // The buffer is sized from the final layout and zeroed before the values are written.
  msg.meta = b->getMetadata(st);
  b->release();
  msg.buffer.assign(msg.meta->getMessageLength(st), 0);
  for (unsigned j = 0; j < count; ++j) WriteInput(st, msg.meta, msg.buffer.data(), j, values[ps.slots[j]]);
}

// How a fetched column is decoded into the store.
enum class Decode { Int64, Scaled, Double, Date, Time, Timestamp, Char, Varchar, Blob, Boolean, Null };

// Where one column sits in the fetched row buffer and how to read it; the divisor is 10 to the
// minus scale, for example 100 for a scale of -2.
struct OutputColumn {
  Decode decode;
  unsigned offset;
  unsigned null_offset;
  unsigned length;
  double divisor;  // of a scaled integer (NUMERIC, DECIMAL)
};

}  // namespace

// The client objects of one connection; the status is shared by every call made on them, prepared
// statements included.
struct Connection::Impl {
  IAttachment* attachment = nullptr;
  ITransaction* transaction = nullptr;
  Mode mode = Mode::ReadOnlySnapshot;
  StatusHolder status;

  // Concurrency is snapshot isolation, and wait makes a lock conflict wait instead of failing at
  // once; the mode picks read-only or read-write.
  void StartTransaction() {
    ThrowStatusWrapper* st = status.get();
    IXpbBuilder* tpb = Master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(st, isc_tpb_concurrency);
    tpb->insertTag(st, mode == Mode::ReadOnlySnapshot ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(st, isc_tpb_wait);
    transaction = attachment->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
    tpb->dispose();
  }

  // Ends the transaction before detaching. Errors are swallowed because a destructor must not
  // throw, and detach is still tried when ending the transaction fails.
  ~Impl() {
    ThrowStatusWrapper* st = status.get();
    try {
      if (transaction) {
        if (mode == Mode::ReadWrite)
          transaction->commit(st);
        else
          transaction->rollback(st);
        transaction = nullptr;
      }
    } catch (const FbException&) {
    }
    try {
      if (attachment) attachment->detach(st);
    } catch (const FbException&) {
    }
  }
};

namespace {
// Builds the parameter block for attaching or creating: UTF8 as the connection character set,
// UTF-8 file names, and the login's user and password.
IXpbBuilder* MakeDpb(ThrowStatusWrapper* st, bool create) {
  IXpbBuilder* dpb = Master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
  // Paths are UTF-8; without this the client reads them in the system's
  // character set and a folder named "ção" cannot be opened.
  dpb->insertTag(st, isc_dpb_utf8_filename);
  const ServerLogin& login = CurrentServerLogin();
  // With no stored user, the name is left to ISC_USER; only when that is unset too is SYSDBA
  // named.
  if (!login.user.empty())
    dpb->insertString(st, isc_dpb_user_name, login.user.c_str());
  else if (!std::getenv("ISC_USER"))
    dpb->insertString(st, isc_dpb_user_name, "SYSDBA");
  if (!login.password.empty()) dpb->insertString(st, isc_dpb_password, login.password.c_str());
  // Creation also fixes the database's character set, dialect 3 and an 8 KiB page.
  if (create) {
    dpb->insertString(st, isc_dpb_set_db_charset, "UTF8");
    dpb->insertInt(st, isc_dpb_sql_dialect, 3);
    dpb->insertInt(st, isc_dpb_page_size, 8192);
    // The demo and test databases are rebuilt, never restored: skip forced writes.
    dpb->insertInt(st, isc_dpb_force_write, 0);
  }
  return dpb;
}
}  // namespace

Connection::Connection(std::string database, std::unique_ptr<Impl> impl)
    : database_(std::move(database)), impl_(std::move(impl)) {}

Connection::~Connection() = default;

namespace {
// Status vectors are tag-value pairs ending with isc_arg_end; this looks for an error entry with
// that code anywhere in the chain.
bool Holds(const IStatus* status, ISC_STATUS code) {
  const ISC_STATUS* v = const_cast<IStatus*>(status)->getErrors();
  for (; *v != isc_arg_end; v += 2) {
    if (*v == isc_arg_gds && v[1] == code) return true;
  }
  return false;
}

// How long an open waits for a process that holds the database for itself.
constexpr auto kBusyWait = std::chrono::seconds(10);
}  // namespace

// Each attempt builds a new parameter block, attaches and starts a transaction; the block is
// disposed on both success and failure.
std::unique_ptr<Connection> Connection::Open(const std::string& database, Mode mode) {
  auto impl = std::make_unique<Impl>();
  impl->mode = mode;
  ThrowStatusWrapper* st = impl->status.get();
  const auto give_up = std::chrono::steady_clock::now() + kBusyWait;
  for (;;) {
    try {
      IXpbBuilder* dpb = MakeDpb(st, false);
      try {
        impl->attachment = Master()->getDispatcher()->attachDatabase(st, database.c_str(), dpb->getBufferLength(st),
                                                                      dpb->getBuffer(st));
      } catch (...) {
        dpb->dispose();
        throw;
      }
      dpb->dispose();
      impl->StartTransaction();
      break;
    } catch (const FbException& e) {
      // A process whose engine opened the file for itself (another program,
      // or one configured otherwise) lets go when it ends.
      if (!Holds(e.getStatus(), isc_already_opened))
        throw HostError(OpenFailureMessage(database, e.getStatus()->getErrors()[1], FormatStatus(e.getStatus())));
      // Only the already-opened error reaches this point. It is retried every 200 ms until 10
      // seconds have passed, about 50 attempts, and is then reported as the database being in use.
      if (std::chrono::steady_clock::now() >= give_up)
        throw HostError("banco de dados " + database + ": banco em uso por outro processo");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  return std::unique_ptr<Connection>(new Connection(database, std::move(impl)));
}

// Creates a new database file and starts a read-write transaction; there is no retry, and any
// failure becomes one HostError.
std::unique_ptr<Connection> Connection::Create(const std::string& database) {
  auto impl = std::make_unique<Impl>();
  impl->mode = Mode::ReadWrite;
  ThrowStatusWrapper* st = impl->status.get();
  try {
    IXpbBuilder* dpb = MakeDpb(st, true);
    impl->attachment = Master()->getDispatcher()->createDatabase(st, database.c_str(), dpb->getBufferLength(st),
                                                                  dpb->getBuffer(st));
    dpb->dispose();
    impl->StartTransaction();
  } catch (const FbException& e) {
    throw HostError("banco de dados " + database + ": não foi possível criar: " + FormatStatus(e.getStatus()));
  }
  return std::unique_ptr<Connection>(new Connection(database, std::move(impl)));
}

namespace {
// An array gives one value per element, an unassigned variant gives none, and anything else gives
// one value. Fewer values than names fail, naming the first parameter without a value: names A and
// B with one value report :B. Extra values are allowed.
std::vector<Variant> ValuesFor(const ParsedStatement& ps, const Variant& params, const std::string& database,
                               const std::string& sql) {
  std::vector<Variant> values;
  if (params.IsArray())
    values = params.Items();
  else if (!params.IsUnassigned())
    values.push_back(params);
  if (values.size() < ps.names.size())
    throw HostError("banco de dados " + database + ": o parâmetro :" + ps.names[values.size()] +
                    " não recebeu valor\n  no comando: " + FirstLine(sql));
  return values;
}
}  // namespace

void Connection::Query(const std::string& sql, const Variant& params, ColumnStore& store) {
  ParsedStatement ps = ParseNamedParameters(sql);
  std::vector<Variant> values = ValuesFor(ps, params, database_, sql);
  // The observer sees the original statement and only the values that named parameters take.
  if (observer_) observer_(sql, std::vector<Variant>(values.begin(), values.begin() + ps.names.size()));
  ThrowStatusWrapper* st = impl_->status.get();
  IStatement* stmt = nullptr;
  IResultSet* rs = nullptr;
  IMessageMetadata* out_meta = nullptr;
  try {
    // Dialect 3; the flag asks for the input and output layouts along with the prepare.
    stmt = impl_->attachment->prepare(st, impl_->transaction, 0, ps.sql.c_str(), 3,
                                      IStatement::PREPARE_PREFETCH_METADATA);
    InputMessage input;
    BuildInput(st, stmt, ps, values, input);

    IMessageMetadata* raw = stmt->getOutputMetadata(st);
    unsigned count = raw->getCount(st);
    IMetadataBuilder* b = raw->getBuilder(st);
    std::vector<ColumnDef> defs(count);
    std::vector<Decode> decodes(count);
    // Rewrites the output layout to what the decoder reads. Integers of every width become 64-bit,
    // exact numerics become 64-bit keeping their scale, and floats become double. Dates, times,
    // texts, blobs and booleans keep the server's layout.
    for (unsigned i = 0; i < count; ++i) {
      // The low bit only marks nullability, so it is masked off before the switch.
      unsigned type = raw->getType(st, i) & ~1u;
      int scale = raw->getScale(st, i);
      const char* alias = raw->getAlias(st, i);
      // A non-empty alias names the column ahead of the field.
      defs[i].name = (alias && *alias) ? alias : raw->getField(st, i);
      switch (type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
          if (scale == 0) {
            defs[i].type = type == SQL_INT64 ? TFieldType::ftLargeint : TFieldType::ftInteger;
            decodes[i] = Decode::Int64;
            b->setType(st, i, SQL_INT64 | 1);
            b->setLength(st, i, sizeof(ISC_INT64));
          } else {
            // Exact numerics arrive as scaled integers; the division rounds once, to the nearest double.
            defs[i].type = TFieldType::ftBCD;
            decodes[i] = Decode::Scaled;
            b->setType(st, i, SQL_INT64 | 1);
            b->setLength(st, i, sizeof(ISC_INT64));
            b->setScale(st, i, scale);
          }
          break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
          defs[i].type = TFieldType::ftFloat;
          decodes[i] = Decode::Double;
          b->setType(st, i, SQL_DOUBLE | 1);
          b->setLength(st, i, sizeof(double));
          break;
        case SQL_TYPE_DATE:
          defs[i].type = TFieldType::ftDate;
          decodes[i] = Decode::Date;
          break;
        case SQL_TYPE_TIME:
          defs[i].type = TFieldType::ftTime;
          decodes[i] = Decode::Time;
          break;
        case SQL_TIMESTAMP:
          defs[i].type = TFieldType::ftDateTime;
          decodes[i] = Decode::Timestamp;
          break;
        case SQL_TEXT:
          defs[i].type = TFieldType::ftString;
          decodes[i] = Decode::Char;
          break;
        case SQL_VARYING:
          defs[i].type = TFieldType::ftString;
          decodes[i] = Decode::Varchar;
          break;
        case SQL_BLOB:
          defs[i].type = raw->getSubType(st, i) == 1 ? TFieldType::ftMemo : TFieldType::ftBlob;
          decodes[i] = Decode::Blob;
          break;
        case SQL_BOOLEAN:
          defs[i].type = TFieldType::ftBoolean;
          decodes[i] = Decode::Boolean;
          break;
        default:  // the NULL literal and anything else: read as text
          defs[i].type = TFieldType::ftString;
          decodes[i] = Decode::Varchar;
          b->setType(st, i, SQL_VARYING | 1);
          b->setLength(st, i, 1);
          b->setCharSet(st, i, 4);
          break;
      }
      // A UTF8 text's length is given in bytes, up to 4 per character, so the size in characters
      // is a quarter of it.
      if (defs[i].type == TFieldType::ftString) defs[i].size = static_cast<int>(raw->getLength(st, i) / 4);
    }
    raw->release();
    out_meta = b->getMetadata(st);
    b->release();
    // Offsets are read from the rewritten layout, which getMetadata has fixed.
    std::vector<OutputColumn> cols(count);
    for (unsigned i = 0; i < count; ++i)
      cols[i] = {decodes[i], out_meta->getOffset(st, i), out_meta->getNullOffset(st, i), out_meta->getLength(st, i),
                 std::pow(10.0, -out_meta->getScale(st, i))};
    std::vector<unsigned char> row(out_meta->getMessageLength(st));

    // A store that already has columns keeps them and receives these rows by position, so
    // successive queries can append to one store.
    if (store.column_count() == 0) store.Define(std::move(defs));
    rs = stmt->openCursor(st, impl_->transaction, input.meta, input.buffer.empty() ? nullptr : input.buffer.data(),
                          out_meta, 0);
    const unsigned char* buf = row.data();
    std::string blob_text;
    // Every column appends exactly one entry per row, null or not, so all columns keep the same
    // length.
    while (rs->fetchNext(st, row.data()) == IStatus::RESULT_OK) {
      for (unsigned i = 0; i < count; ++i) {
        Column& c = store.column(i);
        const OutputColumn& oc = cols[i];
        if (*reinterpret_cast<const short*>(buf + oc.null_offset)) {
          c.AppendNull();
          continue;
        }
        const unsigned char* p = buf + oc.offset;
        switch (oc.decode) {
          case Decode::Int64: {
            ISC_INT64 v;
            memcpy(&v, p, sizeof v);
            c.AppendInt(v);
            break;
          }
          case Decode::Double: {
            double v;
            memcpy(&v, p, sizeof v);
            c.AppendReal(v);
            break;
          }
          case Decode::Scaled: {
            ISC_INT64 v;
            memcpy(&v, p, sizeof v);
            // For example, 12345 with scale -2 is divided by 100 to give 123.45.
            c.AppendReal(static_cast<double>(v) / oc.divisor);
            break;
          }
          case Decode::Date: {
            ISC_DATE v;
            memcpy(&v, p, sizeof v);
            c.AppendReal(static_cast<double>(v) - kFirebirdDayOffset);
            break;
          }
          case Decode::Time: {
            ISC_TIME v;
            memcpy(&v, p, sizeof v);
            // A fraction of a day: noon is 432000000 units, giving 0.5.
            c.AppendReal(v / 864000000.0);
            break;
          }
          case Decode::Timestamp: {
            ISC_TIMESTAMP v;
            memcpy(&v, p, sizeof v);
            c.AppendReal(static_cast<double>(v.timestamp_date) - kFirebirdDayOffset + v.timestamp_time / 864000000.0);
            break;
          }
          case Decode::Char: {
            // CHAR columns come padded with blanks; the reports want the text.
            size_t len = oc.length;
            while (len > 0 && p[len - 1] == ' ') --len;
            // An all-blank value trims to empty text.
            c.AppendText(std::string_view(reinterpret_cast<const char*>(p), len));
            break;
          }
          case Decode::Varchar: {
            ISC_USHORT len;
            memcpy(&len, p, sizeof len);
            c.AppendText(std::string_view(reinterpret_cast<const char*>(p + sizeof len), len));
            break;
          }
          case Decode::Boolean:
            c.AppendInt(*p ? 1 : 0);
            break;
          // Reads the whole blob in 16 KiB pieces: a segment result means the piece was partial
          // and more follows, and anything else ends the loop. blob_text is reused from row to
          // row.
          case Decode::Blob: {
            ISC_QUAD id;
            memcpy(&id, p, sizeof id);
            IBlob* blob = impl_->attachment->openBlob(st, impl_->transaction, &id, 0, nullptr);
            blob_text.clear();
            char chunk[16384];
            unsigned got = 0;
            for (;;) {
              int r = blob->getSegment(st, sizeof chunk, chunk, &got);
              if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
              blob_text.append(chunk, got);
            }
            blob->close(st);
            c.AppendText(blob_text);
            break;
          }
          case Decode::Null:
            c.AppendNull();
            break;
        }
      }
    }
    // close and free also release the objects, so the pointers are nulled to stop the handler from
    // releasing them a second time.
    rs->close(st);
    rs = nullptr;
    out_meta->release();
    out_meta = nullptr;
    stmt->free(st);
    stmt = nullptr;
  } catch (const FbException& e) {
    std::string message = FormatStatus(e.getStatus());
    // Objects still held are released without status calls, and the error is then reported with
    // the statement's first line.
    if (rs) rs->release();
    if (out_meta) out_meta->release();
    if (stmt) stmt->release();
    throw HostError("banco de dados " + database_ + ": " + message + "\n  no comando: " + FirstLine(sql));
  }
}

// Like Query, but for statements that return no rows; the statement is prepared without
// prefetching metadata and is freed after one run.
void Connection::Execute(const std::string& sql, const Variant& params) {
  ParsedStatement ps = ParseNamedParameters(sql);
  std::vector<Variant> values = ValuesFor(ps, params, database_, sql);
  if (observer_) observer_(sql, std::vector<Variant>(values.begin(), values.begin() + ps.names.size()));
  ThrowStatusWrapper* st = impl_->status.get();
  IStatement* stmt = nullptr;
  try {
    stmt = impl_->attachment->prepare(st, impl_->transaction, 0, ps.sql.c_str(), 3, 0);
    InputMessage input;
    BuildInput(st, stmt, ps, values, input);
    stmt->execute(st, impl_->transaction, input.meta, input.buffer.empty() ? nullptr : input.buffer.data(), nullptr,
                  nullptr);
    stmt->free(st);
  } catch (const FbException& e) {
    std::string message = FormatStatus(e.getStatus());
    if (stmt) stmt->release();
    throw HostError("banco de dados " + database_ + ": " + message + "\n  no comando: " + FirstLine(sql));
  }
}

namespace {
// A statement prepared once and run many times. It borrows the connection's attachment, its status
// and the address of its transaction pointer, so it uses whatever transaction is current and is
// usable only while the connection lives.
class PreparedImpl : public Connection::Prepared {
 public:
  PreparedImpl(IAttachment* att, ITransaction** tra, ThrowStatusWrapper* st, std::string sql, std::string database)
      : att_(att), tra_(tra), st_(st), sql_(std::move(sql)), database_(std::move(database)) {
    ps_ = ParseNamedParameters(sql_);
    try {
      stmt_ = att_->prepare(st_, *tra_, 0, ps_.sql.c_str(), 3, 0);
    } catch (const FbException& e) {
      // Fail throws, so a statement that does not prepare yields no object.
      Fail(database_, "comando inválido", e, sql_);
    }
  }
  // Errors from free are ignored because a destructor must not throw.
  ~PreparedImpl() override {
    try {
      if (stmt_) stmt_->free(st_);
    } catch (const FbException&) {
    }
  }
  void Execute(const std::vector<Variant>& values) override {
    // Here the missing values are counted rather than named.
    if (values.size() < ps_.names.size())
      throw HostError("banco de dados " + database_ + ": o comando pede " + std::to_string(ps_.names.size()) +
                      " valores e recebeu " + std::to_string(values.size()) + "\n  no comando: " + FirstLine(sql_));
    try {
      // The input message is rebuilt only when the kinds of the values change.
      std::vector<Variant::Kind> kinds;
      kinds.reserve(values.size());
      for (const auto& v : values) kinds.push_back(v.kind());
      bool has_text = false;
      for (auto k : kinds) has_text |= (k == Variant::Kind::Text);
      // A text slot is sized to its text, so any text forces a rebuild, as do a change of kinds
      // and a first run. For example, (1, 2.5) then (3, 4.0) reuse the buffer, while (1, null)
      // after them builds a new one.
      if (has_text || kinds != kinds_ || !input_) {
        input_ = std::make_unique<InputMessage>();
        BuildInput(st_, stmt_, ps_, values, *input_);
        kinds_ = kinds;
      } else {
        RefillNumbers(values);
      }
      stmt_->execute(st_, *tra_, input_->meta, input_->buffer.empty() ? nullptr : input_->buffer.data(), nullptr,
                     nullptr);
    } catch (const FbException& e) {
      Fail(database_, "falha ao executar", e, sql_);
    }
  }

 private:
  // Rewrites every slot in place within the existing layout.
  void RefillNumbers(const std::vector<Variant>& values) {
    for (unsigned j = 0; j < ps_.slots.size(); ++j)
      WriteInput(st_, input_->meta, input_->buffer.data(), j, values[ps_.slots[j]]);
  }

  IAttachment* att_;
  // Pointer to the connection's transaction pointer, so the new transaction started by a Commit is
  // picked up.
  ITransaction** tra_;
  ThrowStatusWrapper* st_;
  std::string sql_;
  std::string database_;
  ParsedStatement ps_;
  IStatement* stmt_ = nullptr;
  std::unique_ptr<InputMessage> input_;
  // Kinds of the values the current input message was built for.
  std::vector<Variant::Kind> kinds_;
};
}  // namespace

std::unique_ptr<Connection::Prepared> Connection::Prepare(const std::string& sql) {
  return std::make_unique<PreparedImpl>(impl_->attachment, &impl_->transaction, impl_->status.get(), sql, database_);
}

// Commits the current transaction and starts the next in the same mode, so statements and prepared
// statements go on working.
void Connection::Commit() {
  ThrowStatusWrapper* st = impl_->status.get();
  try {
    impl_->transaction->commit(st);
    impl_->transaction = nullptr;
    impl_->StartTransaction();
  } catch (const FbException& e) {
    Fail(database_, "falha ao gravar a transação", e);
  }
}

// Runs the text once, without named-parameter parsing or values, in dialect 3 and the current
// transaction.
void Connection::ExecuteAsWritten(const std::string& statement) {
  ThrowStatusWrapper* st = impl_->status.get();
  try {
    impl_->attachment->execute(st, impl_->transaction, 0, statement.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
  } catch (const FbException& e) {
    throw HostError("banco de dados " + database_ + ": " + FormatStatus(e.getStatus()) + "\n  no comando: " +
                    FirstLine(statement));
  }
}

}  // namespace host
