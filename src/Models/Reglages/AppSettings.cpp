// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Reglages/AppSettings.h"
#include "platform/Store/IdentifiantEnMajuscules.h"

#include "platform/Defaults/UserDefaults.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The stored form of each type of setting.
QVariant formeStockee(qint64 v)
{
    // A qint64 gives a QVariant of type LongLong, the only integer type memeValeurStockee
    // compares; a plain int would reach its default case and be written at every save.
    return QVariant::fromValue(v);
}
QVariant formeStockee(double v)
{
    return QVariant::fromValue(v);
}
QVariant formeStockee(bool v)
{
    return QVariant::fromValue(v);
}
QVariant formeStockee(const QString& v)
{
    return QVariant::fromValue(v);
}
QVariant formeStockee(const QStringList& v)
{
    return QVariant::fromValue(v);
}
QVariant formeStockee(MetadataLanguage v)
{
    return rawValue(v);
}
// charger turns this raw value back with depuisRawValue and keeps the default licence when it is
// not recognised.
QVariant formeStockee(LicenseType v)
{
    return rawValue(v);
}

// Whether user defaults already hold `nouvelle` under the key: texts by text, lists element by
// element, numbers by value. A flag is equal only to a flag, and an integer only to an integer,
// because a value stored as another kind would not be read back as the setting's value; a floating
// number may have been stored as an integer.
bool memeValeurStockee(const QVariant& stockee, const QVariant& nouvelle)
{
    const int typeStocke = stockee.typeId();
    switch (nouvelle.typeId()) {
    case QMetaType::QString: return typeStocke == QMetaType::QString && stockee.toString() == nouvelle.toString();
    case QMetaType::QStringList:
        return typeStocke == QMetaType::QStringList && stockee.toStringList() == nouvelle.toStringList();
    case QMetaType::Bool: return typeStocke == QMetaType::Bool && stockee.toBool() == nouvelle.toBool();
    case QMetaType::LongLong: return typeStocke == QMetaType::LongLong && stockee.toLongLong() == nouvelle.toLongLong();
    case QMetaType::Double:
        // With 1 stored as an integer and 1.0 as the new value, both compare as 1.0 and nothing is
        // rewritten.
        if (typeStocke == QMetaType::LongLong)
            return double(stockee.toLongLong()) == nouvelle.toDouble();
        return typeStocke == QMetaType::Double && stockee.toDouble() == nouvelle.toDouble();
    // A kind without a case counts as different, so save writes it every time.
    default: return false;
    }
}

// The empty text reads back as none: charger parses it with QUuid::fromString, gets a null id and
// ignores it.
QString texteDuJeuCourant(const std::optional<QUuid>& id)
{
    return id ? identifiantEnMajuscules(*id) : QString();
}

// Expects the host as QUrl::host returns it, so an IPv6 address has no brackets. The parts 127, 0,
// 0, 1 pass; 128, 0, 0, 1 are well formed but fail the final test on the first part.
bool estBoucleLocale(const QString& hote)
{
    if (hote.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || hote == u"::1"_s)
        return true;
    // QUrl gives IPv4 hosts in dotted-quad form.
    const QStringList octets = hote.split(u'.');
    if (octets.size() != 4)
        return false;
    for (const QString& octet : octets) {
        bool nombre = false;
        const int valeur = octet.toInt(&nombre);
        // The length limit refuses zero-padded parts such as "0127", which toInt would read as
        // 127.
        if (!nombre || valeur < 0 || valeur > 255 || octet.size() > 3)
            return false;
        // toInt also accepts a sign, so "+12" passes the range test and is only refused here.
        for (const QChar c : octet) {
            if (!c.isDigit())
                return false;
        }
    }
    return octets.first() == u"127"_s;
}

} // namespace

AppSettings& AppSettings::shared()
{
    // Never destroyed: the settings live as long as the process.
    static AppSettings* const instance = new AppSettings(UserDefaults::standard());
    return *instance;
}

AppSettings::AppSettings(UserDefaults& defaults) : AppSettings(defaults, QLocale::system().uiLanguages()) {}

AppSettings::AppSettings(UserDefaults& d, const QStringList& languesDuSysteme) : defaults(d)
{
    // The field initialisers have already run, so each setting absent from user defaults keeps its
    // value from Valeurs. No synchronisation callback is installed yet, and chargement is false
    // once this returns.
    charger(languesDuSysteme);
}

AppSettings::~AppSettings() = default;

template <class T>
void AppSettings::changer(Reglage reglage, T& champ, const T& valeur)
{
    // Equal values are still assigned, without telling observers, because == can hold between
    // values that are not identical, such as 0.0 and -0.0.
    if (champ == valeur)
        champ = valeur;
    else
        observation.modifier(int(reglage), [&] { champ = valeur; });
}

// Each generated setter updates the field and its observers first, then calls save, even if the
// field did not change. On a first start setConcurrency(8) alters nothing in memory, since 8 is
// the default, but still stores 8 because the key is absent. During loading only the first half
// has an effect.
#define PICTAVO_REGLAGE_SETTER(nom, Setter, Type, cle)   \
    void AppSettings::Setter(const Type& valeur)         \
    {                                                    \
        changer(Reglage::nom, valeurs.nom, valeur);      \
        save(formeStockee(valeur), QStringLiteral(cle)); \
    }
PICTAVO_REGLAGES(PICTAVO_REGLAGE_SETTER)
#undef PICTAVO_REGLAGE_SETTER

QString AppSettings::cleStockee(Reglage reglage)
{
    // There is no default label, so a compiler can warn when a new Reglage value is left out.
    switch (reglage) {
#define PICTAVO_REGLAGE_CLE_STOCKEE(nom, Setter, Type, cle) \
    case Reglage::nom: return QStringLiteral(cle);
        PICTAVO_REGLAGES(PICTAVO_REGLAGE_CLE_STOCKEE)
#undef PICTAVO_REGLAGE_CLE_STOCKEE
    case Reglage::langueInterface:
    // Values outside the table give an empty text, which must not be used as a key; those that are
    // stored have their key written out where they are saved.
    case Reglage::ongletReglagesDemande:
    case Reglage::jeuxDeChamps:
    case Reglage::jeuCourantID: break;
    }
    return {};
}

LangueInterface AppSettings::langueInterface() const
{
    observation.acces(int(Reglage::langueInterface));
    return valeurs.langueInterface;
}

void AppSettings::setLangueInterface(LangueInterface langue)
{
    changer(Reglage::langueInterface, valeurs.langueInterface, langue);
    // Runs even when changer found no change: a stored francais equals the field's default, yet
    // the interface texts must still be given their language at load.
    definirLangueCourante(langue);
    // While loading, save returns at once, so a language derived from the system is not stored and
    // is worked out again at the next start.
    save(rawValue(langue), u"langueInterface"_s, true);
}

std::optional<qint64> AppSettings::ongletReglagesDemande() const
{
    observation.acces(int(Reglage::ongletReglagesDemande));
    return valeurs.ongletReglagesDemande;
}

void AppSettings::setOngletReglagesDemande(std::optional<qint64> onglet)
{
    changer(Reglage::ongletReglagesDemande, valeurs.ongletReglagesDemande, onglet);
}

QList<JeuDeChamps> AppSettings::jeuxDeChamps() const
{
    observation.acces(int(Reglage::jeuxDeChamps));
    return valeurs.jeuxDeChamps;
}

void AppSettings::setJeuxDeChamps(const QList<JeuDeChamps>& jeux)
{
    // Compared before changer assigns the field; afterwards the two lists would always be equal.
    const bool memeListe = valeurs.jeuxDeChamps == jeux;
    changer(Reglage::jeuxDeChamps, valeurs.jeuxDeChamps, jeux);
    if (chargement)
        return;
    // A stored list with unreadable elements is only rewritten for a real change.
    if (jeuxStockesIncomplets && memeListe)
        return;
    ecrireLesJeuxDeChamps();
}

// Checks neither chargement nor what is already stored. charger calls it directly, after loading
// ends, to store the default set when no set was read and nothing unreadable has to be kept.
void AppSettings::ecrireLesJeuxDeChamps()
{
    defaults.set(u"jeuxDeChamps"_s, ecrireJeuxDeChamps(valeurs.jeuxDeChamps));
    // The rewrite replaced the whole stored array, so no unreadable element is left to protect.
    jeuxStockesIncomplets = false;
}

std::optional<QUuid> AppSettings::jeuCourantID() const
{
    observation.acces(int(Reglage::jeuCourantID));
    return valeurs.jeuCourantID;
}

void AppSettings::setJeuCourantID(const std::optional<QUuid>& id)
{
    changer(Reglage::jeuCourantID, valeurs.jeuCourantID, id);
    save(texteDuJeuCourant(id), u"jeuDeChampsCourant"_s);
}

JeuDeChamps AppSettings::jeuCourant() const
{
    // Reading through the observed getters makes the result depend on both the list and the chosen
    // id for whoever observes it.
    const QList<JeuDeChamps> jeux = jeuxDeChamps();
    if (jeux.isEmpty())
        return JeuDeChamps::parDefaut();
    if (const auto id = jeuCourantID()) {
        for (const JeuDeChamps& jeu : jeux) {
            if (jeu.id == *id)
                return jeu;
        }
    }
    // Reached when no id is set or when it matches no set, for instance after that set was
    // removed; the id itself is left unchanged.
    return jeux.first();
}

QString AppSettings::adresseDuServiceIntegree()
{
    return u"https://production.service.pictavo.app/api/analyse"_s;
}

bool AppSettings::adresseDeServiceAcceptable(const QUrl& adresse)
{
    if (!adresse.isValid() || adresse.host().isEmpty())
        return false;
    // QUrl keeps schemes in lower case, so an address typed with "HTTPS" matches too.
    const QString schema = adresse.scheme();
    if (schema == u"https"_s)
        return true;
    return schema == u"http"_s && estBoucleLocale(adresse.host());
}

QUrl AppSettings::serverURL() const
{
    // Strict parsing makes a malformed address invalid instead of repairing it, so it falls back
    // to the built-in one, as does an empty text. The serverAddress setting keeps what the user
    // typed.
    const QUrl adresse(serverAddress(), QUrl::StrictMode);
    if (adresseDeServiceAcceptable(adresse))
        return adresse;
    return QUrl(adresseDuServiceIntegree(), QUrl::StrictMode);
}

std::optional<ColorScheme> AppSettings::colorScheme() const
{
    const QString apparence = appearance();
    if (apparence == u"light"_s)
        return ColorScheme::light;
    if (apparence == u"dark"_s)
        return ColorScheme::dark;
    return std::nullopt;
}

ReglesDeTexte AppSettings::sanitizeRules() const
{
    // Values are matched by position, so this order must follow that of ReglesDeTexte.
    return {asciiOnly(), forbiddenCharacters(), uppercaseMetadata()};
}

void AppSettings::incrementAnalyzedCount()
{
    // An increment is always a change, so it goes to the registrar without the comparison made by
    // changer.
    observation.modifier(int(Reglage::analyzedCount), [&] { ++valeurs.analyzedCount; });
    save(formeStockee(valeurs.analyzedCount), cleStockee(Reglage::analyzedCount));
}

void AppSettings::setSurReglageSynchronise(std::function<void(const QString&)> rappel)
{
    // Replaces any earlier callback; an empty function turns reporting off, which save tests
    // before calling.
    surReglageSynchronise = std::move(rappel);
}

// Pairs hold stored keys, not setting names, because save searches by key: metadataLanguage
// appears as "langueAnalyseParDefaut". A setting missing here is still stored but never reported.
const QList<QPair<QString, QString>>& AppSettings::clesSynchronisees()
{
    static const QList<QPair<QString, QString>> cles{
        {cleStockee(Reglage::defaultPseudonym), u"defauts"_s},
        {cleStockee(Reglage::defaultCredit), u"defauts"_s},
        {cleStockee(Reglage::defaultSource), u"defauts"_s},
        {cleStockee(Reglage::defaultCopyright), u"defauts"_s},
        {cleStockee(Reglage::metadataLanguage), u"analyse"_s},
        {cleStockee(Reglage::targetTagCount), u"analyse"_s},
        {cleStockee(Reglage::captionMaxChars), u"analyse"_s},
        {cleStockee(Reglage::extraInstructions), u"analyse"_s},
        {cleStockee(Reglage::asciiOnly), u"analyse"_s},
        {cleStockee(Reglage::forbiddenCharacters), u"analyse"_s},
        {cleStockee(Reglage::uppercaseMetadata), u"analyse"_s},
    };
    return cles;
}

// Initial value of the categories field, kept by charger when the stored list is missing or empty.
const QStringList& AppSettings::categoriesParDefaut()
{
    static const QStringList categories{u"Abstract"_s, u"Agriculture"_s, u"Animals & Wildlife"_s, u"Architecture"_s,
        u"Arts & Culture"_s, u"Business & Finance"_s, u"Celebrities"_s, u"Children"_s, u"Cities & Urban"_s,
        u"Concepts"_s, u"Education"_s, u"Environment"_s, u"Events & Festivals"_s, u"Fashion & Beauty"_s,
        u"Food & Drink"_s, u"Health & Medical"_s, u"Historical"_s, u"Holidays & Celebrations"_s, u"Industry"_s,
        u"Interiors"_s, u"Landscapes"_s, u"Lifestyle"_s, u"Maritime"_s, u"Military"_s, u"Nature"_s,
        u"News & Current Affairs"_s, u"People & Portraits"_s, u"Plants & Flowers"_s, u"Politics"_s,
        u"Religion & Spirituality"_s, u"Rural & Countryside"_s, u"Science & Technology"_s, u"Seasons & Weather"_s,
        u"Shopping & Retail"_s, u"Sports & Leisure"_s, u"Still Life"_s, u"Transport"_s, u"Travel & Tourism"_s,
        u"Work & Occupations"_s};
    return categories;
}

void AppSettings::save(const QVariant& valeur, const QString& cle, bool sansAttendre)
{
    // Loading passes values just read through the setters; writing them here would put bounded
    // values and defaults into user defaults.
    if (chargement)
        return;
    const QVariant stockee = defaults.object(cle);
    // Returning here also skips the report, so setting a synchronised value that is already stored
    // does not call the callback.
    if (stockee.isValid() && memeValeurStockee(stockee, valeur))
        return;
    if (sansAttendre)
        defaults.setSansAttendre(cle, valeur);
    else
        defaults.set(cle, valeur);
    if (!surReglageSynchronise)
        return;
    for (const auto& [cleSynchronisee, groupe] : clesSynchronisees()) {
        if (cleSynchronisee == cle) {
            // Called synchronously, inside the setter, when both the field and user defaults hold
            // the new value. Writing defaultCredit, for example, reports "defauts". Each key is
            // listed once, so the search can stop.
            surReglageSynchronise(groupe);
            return;
        }
    }
}
