#include "base/json_writer.h"

namespace orlint {

void JsonWriter::open(char bracket) {
  text_ += bracket;
  ++depth_;
  just_opened_ = true;
}

void JsonWriter::begin_element() {
  if (!std::exchange(just_opened_, false)) text_ += ',';
  break_line();
}

void JsonWriter::begin_member(std::string_view key) {
  begin_element();
  write(key);
  text_ += style_ == JsonStyle::pretty ? ": " : ":";
}

void JsonWriter::close(char bracket) {
  --depth_;
  if (!std::exchange(just_opened_, false)) break_line();
  text_ += bracket;
}

void JsonWriter::break_line() {
  if (style_ == JsonStyle::pretty) text_.append(1, '\n').append(2 * depth_, ' ');
}

}  // namespace orlint
