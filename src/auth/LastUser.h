#pragma once

#include <QString>

namespace celvano {

// Where this computer remembers the login name of the last user who signed in.
class LastUserStore
{
public:
    virtual ~LastUserStore() = default;
    // The remembered name; "Pemta" on a first start.
    virtual QString read() = 0;
    // Remembers `login`; false when it could not be stored (nothing else depends on it).
    virtual bool write(const QString &login) = 0;
};

// The file JQX/UserN.sys under a folder (by default the per-user config folder):
// its first line is the name. A first start creates it holding "Pemta".
class LastUserFile : public LastUserStore
{
public:
    explicit LastUserFile(const QString &folder = defaultFolder());
    static QString defaultFolder();
    QString path() const { return m_path; }

    QString read() override;
    bool write(const QString &login) override;

private:
    QString m_path;
};

} // namespace celvano
