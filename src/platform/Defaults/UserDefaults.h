// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <mutex>
#include <optional>

class FileSerie;

// The user's preferences: a typed key-value store (flags, integers, doubles, texts, bytes, dates,
// text lists, dictionaries) kept in one JSON file and rewritten atomically at each change (on a
// thread of its own for setSansAttendre()). Values keep their type across a restart: each one is
// stored as {"<type>": value}.
//
// A value the file holds in a form this version cannot read (a hand-written "key": "text" without
// its type) is not among the values: it reads as absent, is named in the system log (its value
// never is), and stays in the file as it was until the key is set or removed.
//
// The application uses standard(), a file under $XDG_CONFIG_HOME/Pictavo/; tests make their own
// instance on a temporary file and may install it as the standard one.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    // The largest file read: far above what the program writes (a few kilobytes), far below what
    // would weigh on the memory.
    static constexpr qint64 tailleMaximaleDuFichier = qint64{16} * 1024 * 1024;

    explicit UserDefaults(const QString& chemin, QObject* parent = nullptr);
    ~UserDefaults() override;

    static UserDefaults& standard();
    // Makes `defaults` the standard instance (nullptr goes back to the file of the application).
    static void setStandard(UserDefaults* defaults);
    static QString cheminStandard();

    [[nodiscard]] QString chemin() const { return chemin_; }

    // The stored value: bool, qint64, double, QString, QByteArray, QDateTime, QStringList or
    // QVariantMap (whose values are of these types again); an invalid QVariant when absent.
    [[nodiscard]] QVariant object(const QString& cle) const;
    [[nodiscard]] bool contains(const QString& cle) const;

    // Typed readers: a missing value, or one of another type, reads as nothing.
    [[nodiscard]] std::optional<bool> boolean(const QString& cle) const;
    [[nodiscard]] std::optional<qint64> integer(const QString& cle) const;
    [[nodiscard]] std::optional<double> real(const QString& cle) const;
    [[nodiscard]] std::optional<QString> string(const QString& cle) const;
    [[nodiscard]] std::optional<QByteArray> data(const QString& cle) const;
    [[nodiscard]] std::optional<QDateTime> date(const QString& cle) const;
    [[nodiscard]] std::optional<QStringList> stringList(const QString& cle) const;
    [[nodiscard]] std::optional<QVariantMap> dictionary(const QString& cle) const;

    // Stores a value (see object() for the types; int and other integers become qint64).
    // An invalid QVariant removes the key. Throws nothing: a failed write is kept in memory,
    // retried at the next change, and reported by derniereErreur().
    void set(const QString& cle, const QVariant& valeur);
    // Stores a value as set() does, at once for every reader (the announcement included), but
    // writes the file on a thread of its own, so that a change made at a click (a sort) costs its
    // thread no write. The write is never lost: a later set() writes it as well, and
    // attendreLesEcritures(), the destruction and the application's end wait for it. From the
    // thread the preferences belong to.
    void setSansAttendre(const QString& cle, const QVariant& valeur);
    // Returns once the file holds every change made so far (or the write failed: derniereErreur()).
    void attendreLesEcritures();
    void remove(const QString& cle);
    [[nodiscard]] QString derniereErreur() const;
    // The file is there but was not read: not a regular file (a link to a device, a FIFO, a
    // folder), larger than tailleMaximaleDuFichier, or not readable. The values start from the
    // defaults, and the file is never written over.
    [[nodiscard]] bool fichierRefuse() const;

    // Removes the file and every value; later changes stay in memory and are never written (the
    // uninstall, after its moves to the Trash).
    void effacerEtFermer();
    [[nodiscard]] bool estFerme() const;

Q_SIGNALS:
    // Emitted on the thread that made the change.
    void changed(const QString& cle);

private:
    void charger();
    // Stores the value under `verrou`: false when it is not of a supported type.
    bool ranger(const QString& cle, const QVariant& valeur);
    // Writes the values unless the file already holds their last version (or a file that was not
    // read must not be written over).
    void ecrire();

    QString chemin_;
    // Taken before `verrou`, for the whole of a write: two writes never cross, and the file always
    // ends with the last version.
    std::mutex verrouDuFichier;
    mutable std::mutex verrou;
    QVariantMap valeurs;
    // The values of the file that could not be read, as they were, written back with the others.
    QJsonObject illisibles;
    // Raised at each change; the version the file holds.
    quint64 version = 0;
    quint64 versionEcrite = 0;
    QString erreur;
    bool ferme = false;
    bool refuse = false;
    // The thread of setSansAttendre(), made at its first call; declared last, it goes first.
    std::unique_ptr<FileSerie> ecritures;
};
