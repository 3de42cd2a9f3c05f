#pragma once

#include "common/message_error.h"

namespace kestrin::reports {

// A document could not be written, printed or exported; the text names the file and the
// reason ("Cannot write /tmp/x.pdf: No such file or directory").
class OutputError : public MessageError {
public:
    using MessageError::MessageError;
};

} // namespace kestrin::reports
