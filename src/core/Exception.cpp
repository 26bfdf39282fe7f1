/*
 * Fills in the exceptions' message text, empty for a null pointer; CExceptionCode also logs its
 * text before any handler runs.
 */
#include "core/Exception.h"

#include "core/Log.h"

namespace VKT {

CException::CException() : message("予想外のエラー") {}
CException::CException(const char* text) : message(text ? text : "") {}
CException::CException(std::string text) : message(std::move(text)) {}

CExceptionCode::CExceptionCode(std::string text) : CException() {
    message = std::move(text);
    writeLog(message);
}

} // namespace VKT
