#pragma once
// An environment variable set for a test's scope.

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable (or unsets it, for a null value) while it
// lives, and then puts back what was there.
class EnvScope
{
public:
    EnvScope(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvScope()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvScope(const EnvScope &) = delete;
    EnvScope &operator=(const EnvScope &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};
