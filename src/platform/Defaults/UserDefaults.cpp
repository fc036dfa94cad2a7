// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Defaults/UserDefaults.h"

#include "platform/Log/JournalSysteme.h"
#include "platform/Threads/FileSerie.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the instance that standard() returns while one is installed. It is atomic, so
// setStandard(), standard() and a destructor can touch it from different threads without a lock;
// null means the application's own instance is used.
std::atomic<UserDefaults*> installee{nullptr};

// Brings a value to the types that encoder() and the typed readers recognise. typee() compares
// exact type ids, so an int 3 stored as Int would read as nothing through integer(); widened to
// LongLong it reads as 3. Dictionaries are converted recursively.
QVariant normaliser(const QVariant& valeur)
{
    switch (valeur.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return valeur.toLongLong();
    case QMetaType::ULongLong: return qint64(valeur.toULongLong());
    case QMetaType::Float: return valeur.toDouble();
    case QMetaType::QVariantMap: {
        QVariantMap carte;
        const auto source = valeur.toMap();
        for (auto it = source.begin(); it != source.end(); ++it)
            carte.insert(it.key(), normaliser(it.value()));
        return carte;
    }
    // decoder() also yields UTC, so a date reads the same before and after a restart.
    case QMetaType::QDateTime: return valeur.toDateTime().toUTC();
    default: return valeur;
    }
}

// Wraps a value in an object with a single member named after its type, so a qint64 5 becomes
// {"int": 5}. Undefined marks an unsupported type, which ranger() relies on to refuse a value
// before storing it.
QJsonValue encoder(const QVariant& valeur)
{
    QJsonObject objet;
    switch (valeur.typeId()) {
    case QMetaType::Bool: objet.insert(QStringLiteral("bool"), valeur.toBool()); break;
    // For example 9007199254740991 (2^53 - 1) is still written as a number, while 9007199254740992
    // becomes text; decoder() accepts both forms.
    case QMetaType::LongLong:
        // Beyond 2^53 a JSON number loses digits: such integers are written as text.
        if (std::llabs(valeur.toLongLong()) < (qint64(1) << 53))
            objet.insert(QStringLiteral("int"), valeur.toLongLong());
        else
            objet.insert(QStringLiteral("int"), QString::number(valeur.toLongLong()));
        break;
    case QMetaType::Double: objet.insert(QStringLiteral("double"), valeur.toDouble()); break;
    case QMetaType::QString: objet.insert(QStringLiteral("string"), valeur.toString()); break;
    case QMetaType::QByteArray:
        objet.insert(QStringLiteral("data"), QString::fromLatin1(valeur.toByteArray().toBase64()));
        break;
    case QMetaType::QDateTime:
        objet.insert(QStringLiteral("date"), valeur.toDateTime().toUTC().toString(Qt::ISODateWithMs));
        break;
    case QMetaType::QStringList:
        objet.insert(QStringLiteral("strings"), QJsonArray::fromStringList(valeur.toStringList()));
        break;
    case QMetaType::QVariantMap: {
        QJsonObject dictionnaire;
        const auto carte = valeur.toMap();
        for (auto it = carte.begin(); it != carte.end(); ++it)
            dictionnaire.insert(it.key(), encoder(it.value()));
        objet.insert(QStringLiteral("dict"), dictionnaire);
        break;
    }
    default: return QJsonValue(QJsonValue::Undefined);
    }
    return objet;
}

// The inverse of encoder(). An invalid QVariant means the form is not recognised: the type name is
// unknown or the JSON value does not match it. charger() then keeps the original JSON in
// `illisibles`.
QVariant decoder(const QJsonValue& json)
{
    const QJsonObject objet = json.toObject();
    // A bare text or number gives an empty object here, so its size is 0 and it is rejected along
    // with objects of several members.
    if (objet.size() != 1)
        return {};
    const QString type = objet.begin().key();
    const QJsonValue v = objet.begin().value();
    if (type == QLatin1String("bool") && v.isBool())
        return v.toBool();
    if (type == QLatin1String("int")) {
        if (v.isDouble())
            return qint64(v.toDouble());
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    if (type == QLatin1String("double") && v.isDouble())
        return v.toDouble();
    if (type == QLatin1String("string") && v.isString())
        return v.toString();
    if (type == QLatin1String("data") && v.isString()) {
        auto resultat
            = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return resultat ? QVariant(*resultat) : QVariant();
    }
    if (type == QLatin1String("date") && v.isString()) {
        const QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        return d.isValid() ? QVariant(d.toUTC()) : QVariant();
    }
    if (type == QLatin1String("strings") && v.isArray()) {
        // An element of another type (a hand-edited file) is skipped; the texts are kept.
        QStringList liste;
        for (const auto& e : v.toArray())
            if (e.isString())
                liste.push_back(e.toString());
        return liste;
    }
    if (type == QLatin1String("dict") && v.isObject()) {
        QVariantMap carte;
        const QJsonObject dictionnaire = v.toObject();
        // An element that does not decode is left out and the dictionary still counts as read, so
        // only whole top-level values reach `illisibles`.
        for (auto it = dictionnaire.begin(); it != dictionnaire.end(); ++it) {
            QVariant element = decoder(it.value());
            if (element.isValid())
                carte.insert(it.key(), element);
        }
        return carte;
    }
    return {};
}

// The keys of unreadable values, as the log names them: a key comes from the file and may be
// anything, so each is cut short and stripped of control characters, and a long list is counted.
QString clesPourLeJournal(const QStringList& cles)
{
    constexpr qsizetype nombreNomme = 10;
    constexpr qsizetype longueurNommee = 80;
    QStringList nommees;
    // With 13 keys, the first ten are named and " et 3 autres" follows. A key of 81 characters is
    // cut to 80 and gets an ellipsis, while one of exactly 80 stays whole.
    for (qsizetype i = 0; i < std::min(cles.size(), nombreNomme); ++i) {
        QString cle = cles.at(i).left(longueurNommee);
        for (QChar& c : cle) {
            // A line break in a key would split the log entry, and format characters such as
            // direction overrides would change how it displays.
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                c = u'?';
        }
        if (cles.at(i).size() > longueurNommee)
            cle += QStringLiteral("…");
        nommees.push_back(cle);
    }
    QString texte = nommees.join(QStringLiteral(", "));
    if (cles.size() > nombreNomme)
        texte += QStringLiteral(" et %1 autres").arg(cles.size() - nombreNomme);
    return texte;
}

// The type must match exactly, with none of QVariant's own conversions: a stored text "1" is not
// an integer 1 and reads as nothing.
template <class T>
std::optional<T> typee(const QVariant& v, QMetaType::Type attendu)
{
    if (v.typeId() != attendu)
        return std::nullopt;
    return v.value<T>();
}

} // namespace

UserDefaults::UserDefaults(const QString& chemin, QObject* parent) : QObject(parent), chemin_(chemin)
{
    charger();
}

UserDefaults::~UserDefaults()
{
    UserDefaults* moi = this;
    // Uninstalls this instance only if it is still the installed one; another installed since is
    // left in place. A failed exchange writes the pointer it found into its first argument, hence
    // the local copy.
    installee.compare_exchange_strong(moi, nullptr);
    attendreLesEcritures();
}

QString UserDefaults::cheminStandard()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Pictavo/preferences.json");
}

UserDefaults& UserDefaults::standard()
{
    if (auto* defaults = installee.load())
        return *defaults;
    // Built at the first call that finds nothing installed, and initialised once even when several
    // threads arrive together. It is never deleted, so references to it stay valid until the
    // process ends.
    static UserDefaults* application = new UserDefaults(cheminStandard());
    return *application;
}

void UserDefaults::setStandard(UserDefaults* defaults)
{
    installee.store(defaults);
}

// Called from the constructor, before another thread can know the object, so it takes no lock.
// `version` and `versionEcrite` both stay 0: loading alone causes no write.
void UserDefaults::charger()
{
    // Opened without waiting (a FIFO would block the start), then read only when it is a regular
    // file of at most tailleMaximaleDuFichier bytes.
    const int descripteur = ::open(QFile::encodeName(chemin_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descripteur < 0) {
        const int cause = errno;
        // A plain missing file is the normal first start: no error is kept, `refuse` stays false
        // and the first change creates the file.
        if (cause != ENOENT)
            erreur = QString::fromLocal8Bit(std::strerror(cause));
        // A dangling link, a folder or a file we may not read stays as it is.
        if (cause != ENOENT || QFileInfo(chemin_).isSymLink())
            refuse = true;
        return;
    }
    struct stat etat {};
    // The checks go through the open descriptor rather than the path, so they describe the very
    // file that is read next, even if the path is replaced meanwhile.
    if (::fstat(descripteur, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_size > tailleMaximaleDuFichier) {
        ::close(descripteur);
        refuse = true;
        return;
    }
    QFile fichier;
    if (!fichier.open(descripteur, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descripteur);
        erreur = fichier.errorString();
        refuse = true;
        return;
    }
    // The file may have grown since: never more than the bound is read.
    const QByteArray octets = fichier.read(tailleMaximaleDuFichier + 1);
    fichier.close();
    // One byte more than the bound was asked for, so 16777217 bytes received reveal a file that is
    // too large, while exactly 16777216 are accepted.
    if (octets.size() > tailleMaximaleDuFichier) {
        refuse = true;
        return;
    }
    QJsonParseError analyse{};
    const QJsonDocument document = QJsonDocument::fromJson(octets, &analyse);
    if (analyse.error != QJsonParseError::NoError || !document.isObject()) {
        // Keep the unreadable file aside rather than write over it at the next change.
        const QString cote = chemin_ + QStringLiteral(".illisible");
        // QFile::rename() does not replace an existing file, so an earlier copy has to go first.
        // `refuse` stays false on this path, and the next change writes a new file.
        QFile::remove(cote);
        QFile::rename(chemin_, cote);
        JournalSysteme::avertissement(QStringLiteral("Pictavo — préférences illisibles, mises de côté : ") + cote);
        return;
    }
    const QJsonObject objet = document.object();
    for (auto it = objet.begin(); it != objet.end(); ++it) {
        QVariant valeur = decoder(it.value());
        if (valeur.isValid())
            valeurs.insert(it.key(), valeur);
        else
            illisibles.insert(it.key(), it.value());
    }
    if (!illisibles.isEmpty()) {
        // The values may be anything the user wrote there (an address, a password): only the keys.
        JournalSysteme::avertissement(
            QStringLiteral("Pictavo — préférences illisibles, laissées telles quelles dans %1 (une valeur "
                           "s'y écrit {\"<type>\": valeur}, {\"string\": \"…\"} pour un texte) : %2")
                .arg(chemin_, clesPourLeJournal(illisibles.keys())));
    }
}

// Copies the state under `verrou`, writes it with only `verrouDuFichier` held, then takes `verrou`
// again to record the outcome. If three changes raise `version` from 0 to 3 before the first
// queued write starts, that write records 3 and the next two return at the version test.
void UserDefaults::ecrire()
{
    std::lock_guard fichier(verrouDuFichier);
    QVariantMap copie;
    QJsonObject objet;
    quint64 aEcrire = 0;
    {
        std::lock_guard garde(verrou);
        // A file that was not read is never written over: the changes stay in memory.
        if (ferme || refuse || versionEcrite == version)
            return;
        copie = valeurs;
        // The unreadable values form the base and the readable ones are added to it. ranger()
        // removes a key from `illisibles` when it stores it, so the two sets share no key.
        objet = illisibles;
        aEcrire = version;
    }
    // Encoded and written outside `verrou`: the readers of the values never wait for the disk.
    for (auto it = copie.cbegin(); it != copie.cend(); ++it)
        objet.insert(it.key(), encoder(it.value()));
    const QByteArray octets = QJsonDocument(objet).toJson(QJsonDocument::Indented);
    QDir().mkpath(QFileInfo(chemin_).absolutePath());
    QSaveFile sauvegarde(chemin_);
    // commit() is reached only once all the bytes are written. Without it QSaveFile leaves the
    // previous file untouched, so a full disk does not cost the old preferences.
    const bool ecrit
        = sauvegarde.open(QIODevice::WriteOnly) && sauvegarde.write(octets) == octets.size() && sauvegarde.commit();
    std::lock_guard garde(verrou);
    if (!ecrit) {
        // Kept in memory, tried again at the next change.
        erreur = sauvegarde.errorString();
        return;
    }
    erreur.clear();
    // Records the version that was copied, not the current one: if a change raised `version` from
    // 5 to 6 during the write, 5 is recorded and the next call still writes.
    versionEcrite = aEcrire;
}

QVariant UserDefaults::object(const QString& cle) const
{
    std::lock_guard garde(verrou);
    return valeurs.value(cle);
}

bool UserDefaults::contains(const QString& cle) const
{
    std::lock_guard garde(verrou);
    return valeurs.contains(cle);
}

std::optional<bool> UserDefaults::boolean(const QString& cle) const
{
    return typee<bool>(object(cle), QMetaType::Bool);
}
std::optional<qint64> UserDefaults::integer(const QString& cle) const
{
    return typee<qint64>(object(cle), QMetaType::LongLong);
}
// An integer is accepted as a real, so a stored 3 reads as 3.0. The reverse does not hold:
// integer() returns nothing for a stored double.
std::optional<double> UserDefaults::real(const QString& cle) const
{
    const QVariant v = object(cle);
    if (v.typeId() == QMetaType::LongLong)
        return double(v.toLongLong());
    return typee<double>(v, QMetaType::Double);
}
std::optional<QString> UserDefaults::string(const QString& cle) const
{
    return typee<QString>(object(cle), QMetaType::QString);
}
std::optional<QByteArray> UserDefaults::data(const QString& cle) const
{
    return typee<QByteArray>(object(cle), QMetaType::QByteArray);
}
std::optional<QDateTime> UserDefaults::date(const QString& cle) const
{
    return typee<QDateTime>(object(cle), QMetaType::QDateTime);
}
std::optional<QStringList> UserDefaults::stringList(const QString& cle) const
{
    return typee<QStringList>(object(cle), QMetaType::QStringList);
}
std::optional<QVariantMap> UserDefaults::dictionary(const QString& cle) const
{
    return typee<QVariantMap>(object(cle), QMetaType::QVariantMap);
}

bool UserDefaults::ranger(const QString& cle, const QVariant& valeur)
{
    const QVariant normale = normaliser(valeur);
    // Encodes once just to test the type, before the lock is taken, so a refused value leaves the
    // store and its version unchanged.
    if (encoder(normale).isUndefined()) {
        qWarning("UserDefaults: value of unsupported type for key %s", qPrintable(cle));
        return false;
    }
    std::lock_guard garde(verrou);
    // The value, the unreadable entry and the version change under one lock, so the copy made by
    // ecrire() sees all three or none. Storing an equal value raises the version too.
    valeurs.insert(cle, normale);
    illisibles.remove(cle);
    ++version;
    return true;
}

void UserDefaults::set(const QString& cle, const QVariant& valeur)
{
    if (!valeur.isValid()) {
        remove(cle);
        return;
    }
    if (!ranger(cle, valeur))
        return;
    // Writes on the calling thread. The signal follows with no lock held, so a slot may read or
    // change the preferences; it is emitted even when the write failed, since the value in memory
    // has changed.
    ecrire();
    Q_EMIT changed(cle);
}

void UserDefaults::setSansAttendre(const QString& cle, const QVariant& valeur)
{
    if (!valeur.isValid()) {
        remove(cle);
        return;
    }
    if (!ranger(cle, valeur))
        return;
    // This creation is not protected by a lock, which is why calls must come from the thread the
    // preferences belong to.
    if (!ecritures) {
        ecritures = std::make_unique<FileSerie>(QStringLiteral("pictavo.preferences"));
        // The application's own instance is never destroyed: its writes end with the application.
        if (auto* application = QCoreApplication::instance())
            connect(application, &QCoreApplication::aboutToQuit, this, &UserDefaults::attendreLesEcritures);
    }
    // Changes made meanwhile are written by the same write: a burst of clicks costs one or two.
    ecritures->ajouter([this] { ecrire(); });
    Q_EMIT changed(cle);
}

void UserDefaults::attendreLesEcritures()
{
    // Queued writes run first; the final ecrire() then covers a queued write that failed or a
    // change with no queue. It returns at once when the file is up to date.
    if (ecritures)
        ecritures->attendre();
    ecrire();
}

void UserDefaults::remove(const QString& cle)
{
    {
        std::lock_guard garde(verrou);
        const bool lue = valeurs.remove(cle) > 0;
        const bool illisible = illisibles.contains(cle);
        // A key that is neither stored nor unreadable causes no write and no signal. An unreadable
        // one counts as present, so removing it also drops it from the file.
        if (!lue && !illisible)
            return;
        illisibles.remove(cle);
        ++version;
    }
    // `verrou` must be released by now: ecrire() locks it again and a std::mutex is not recursive,
    // so calling from inside the block above would deadlock.
    ecrire();
    Q_EMIT changed(cle);
}

void UserDefaults::effacerEtFermer()
{
    // After a write under way: none follows the removal.
    std::lock_guard fichier(verrouDuFichier);
    // Same order as in ecrire(), file lock first; the reverse order could deadlock with a write
    // under way.
    std::lock_guard garde(verrou);
    // From here on ecrire() returns before touching the disk, so later changes cannot recreate the
    // file. changed() is not emitted for the values cleared here.
    ferme = true;
    valeurs.clear();
    illisibles = {};
    erreur.clear();
    QFile::remove(chemin_);
}

bool UserDefaults::estFerme() const
{
    std::lock_guard garde(verrou);
    return ferme;
}

bool UserDefaults::fichierRefuse() const
{
    std::lock_guard garde(verrou);
    return refuse;
}

// A successful write empties this text. A reason kept by charger() remains, because ecrire()
// returns early for a refused file; effacerEtFermer() clears it as well.
QString UserDefaults::derniereErreur() const
{
    std::lock_guard garde(verrou);
    return erreur;
}
