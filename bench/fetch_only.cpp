// fetch_only DATABASE SQL_FILE [PARAM ...]: runs one statement and fetches
// every row into a single message buffer, keeping nothing. It is the floor a
// report's run is measured against (bench/main_job.sh): what reading the
// report's own data costs before anything is held, laid out or drawn.
//
// Parameters bind in order as texts, which the engine converts to each
// parameter's type; a date "dd/mm/yyyy" (as the trace writes it) is passed
// as "yyyy-mm-dd", since the engine reads slashes month first.
#include <firebird/Interface.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string EngineText(const std::string& text) {
  const bool date = text.size() >= 10 && text[2] == '/' && text[5] == '/';
  if (!date) return text;
  return text.substr(6, 4) + "-" + text.substr(3, 2) + "-" + text.substr(0, 2) + text.substr(10);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fetch_only DATABASE SQL_FILE [PARAM ...]\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fetch_only: cannot read %s\n", argv[2]);
    return 2;
  }
  std::stringstream sql;
  sql << in.rdbuf();
  std::vector<std::string> params;
  for (int i = 3; i < argc; ++i) params.push_back(EngineText(argv[i]));

  using namespace Firebird;
  IMaster* master = fb_get_master_interface();
  ThrowStatusWrapper st(master->getStatus());
  try {
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IAttachment* att =
        master->getDispatcher()->attachDatabase(&st, argv[1], dpb->getBufferLength(&st), dpb->getBuffer(&st));
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    IStatement* stmt = att->prepare(&st, tra, 0, sql.str().c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);

    IMessageMetadata* input = nullptr;
    std::vector<unsigned char> input_buffer;
    if (!params.empty()) {
      IMessageMetadata* declared = stmt->getInputMetadata(&st);
      IMetadataBuilder* builder = declared->getBuilder(&st);
      const unsigned count = declared->getCount(&st);
      for (unsigned i = 0; i < count; ++i) {
        builder->setType(&st, i, SQL_VARYING + 1);
        builder->setLength(&st, i, static_cast<unsigned>(i < params.size() ? params[i].size() : 0) + 1);
        builder->setCharSet(&st, i, 4);  // UTF8
      }
      input = builder->getMetadata(&st);
      builder->release();
      declared->release();
      input_buffer.assign(input->getMessageLength(&st), 0);
      for (unsigned i = 0; i < count; ++i) {
        auto* null_flag = reinterpret_cast<int16_t*>(&input_buffer[input->getNullOffset(&st, i)]);
        unsigned char* value = &input_buffer[input->getOffset(&st, i)];
        if (i >= params.size()) {
          *null_flag = -1;
          continue;
        }
        const uint16_t length = static_cast<uint16_t>(params[i].size());
        std::memcpy(value, &length, sizeof length);
        std::memcpy(value + sizeof length, params[i].data(), length);
      }
    }

    IMessageMetadata* output = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buffer(output->getMessageLength(&st));
    IResultSet* rs = stmt->openCursor(&st, tra, input, input ? input_buffer.data() : nullptr, output, 0);
    size_t rows = 0;
    while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) ++rows;
    rs->close(&st);
    output->release();
    if (input) input->release();
    stmt->free(&st);
    tra->rollback(&st);
    att->detach(&st);
    dpb->dispose();
    std::printf("%zu rows\n", rows);
  } catch (const FbException& e) {
    char text[1024];
    master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
    std::fprintf(stderr, "fetch_only: %s\n", text);
    st.dispose();
    return 1;
  }
  st.dispose();
  return 0;
}
