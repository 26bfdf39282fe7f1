// The exception classes of the whole system; messages follow the "error@Class  text" convention.
#pragma once
#include <string>

namespace VKT {

class IException {
public:
    virtual ~IException() = default;
};

class CException : public IException {
public:
    CException();
    explicit CException(const char* message);
    explicit CException(std::string message);
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
    ~CException() override = default;

    std::string getMessage() const { return message; }

protected:
    std::string message;
};

// Faults in script and data files; constructing one logs its text at once.
class CExceptionCode : public CException {
public:
    explicit CExceptionCode(std::string text);
};

} // namespace VKT
