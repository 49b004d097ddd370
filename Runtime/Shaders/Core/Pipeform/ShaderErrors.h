#pragma once
#include <set>
#include <string>

// The messages of one shader's loading: ordered (errors before warnings, then by platform, line,
// platform number and message) and without duplicates.
class ShaderErrors
{
public:
    struct ShaderError
    {
        std::string message;
        std::string messageDetails;
        std::string platform;
        int platformNumber = -1;
        int line = 0;
        bool warning = false;
        bool persistent = false;

        bool operator<(const ShaderError& other) const;
    };
    using ErrorSet = std::set<ShaderError>;

    void Add(const char* message, int line, bool warning);
    // Removes every record that is not persistent.
    void ClearParseErrors();
    bool HasErrors() const;
    const ErrorSet& GetErrors() const { return m_Errors; }
    bool IsEmpty() const { return m_Errors.empty(); }

private:
    ErrorSet m_Errors;
};
