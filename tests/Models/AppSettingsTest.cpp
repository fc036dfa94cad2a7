// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Reglages/AppSettings.h"
#include "platform/Defaults/UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "support/Ecoute.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

// Checks how AppSettings loads, corrects, bounds, writes and reports preferences held in a JSON
// file by UserDefaults. Tests fill a store first, then build AppSettings over it, because
// corrections and bounds apply while loading; they then compare the value in memory with the one
// still stored. Building a second store over the same path stands for a restart. The current
// interface language is shared by the whole process, so it outlives the settings that set it. The
// byte array printer sits outside the unnamed namespace because GoogleTest finds it by
// argument-dependent lookup, in the namespace of QByteArray.
static void PrintTo(const QByteArray& octets, std::ostream* flux)
{
    *flux << '\'' << octets.toStdString() << '\'';
}

namespace {

// Each flag marks one correction as made. Loading over a store that lacks them runs the
// corrections and writes the flags, so tests about anything else set them first to keep those
// extra writes and changed values out.
const QStringList lesTroisDrapeaux{
    u"targetTagCount20Applied"_s, u"reglesSansInterrupteur"_s, u"accentsEtASCIIReunis"_s};

// Settings over user defaults of their own, in a temporary folder. The interface language they set
// is put back to French after each test.
struct SomeSettings : ::testing::Test {
    // Must stay declared before defaults: the path comes from this folder when defaults is
    // initialised, and members are destroyed in reverse order, so the store goes before its folder
    // is removed.
    QTemporaryDir dossier;
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(chemin());

    // Also called by the initialiser of defaults, before the fixture is fully built, so it may
    // rely on dossier alone.
    QString chemin() const { return dossier.path() + u"/preferences.json"_s; }
    void TearDown() override { definirLangueCourante(LangueInterface::francais); }

    // The corrections of earlier versions already made, as on any start after the first.
    void marquerLesCorrectionsFaites()
    {
        for (const QString& drapeau : lesTroisDrapeaux)
            defaults->set(drapeau, true);
    }
    // Goes straight to the store, past the setters of AppSettings, so a test can plant values out
    // of bounds or of the wrong type. Call it before charger, since settings are read from the
    // store when they are built.
    void stocker(const QVariantMap& valeurs)
    {
        for (auto it = valeurs.begin(); it != valeurs.end(); ++it)
            defaults->set(it.key(), it.value());
    }
    // The settings keep writing to *defaults after they are built, so the store must outlive every
    // use of them.
    std::unique_ptr<AppSettings> charger(const QStringList& languesDuSysteme = {u"fr-FR"_s})
    {
        return std::make_unique<AppSettings>(*defaults, languesDuSysteme);
    }
    // A second start: user defaults read again from their file.
    std::unique_ptr<AppSettings> redemarrer(const QStringList& languesDuSysteme = {u"fr-FR"_s})
    {
        // The new store is built before the old one is destroyed, so it sees only what has already
        // reached the disk. Settings loaded earlier still refer to the old store and must not be
        // used after this call.
        defaults = std::make_unique<UserDefaults>(chemin());
        return charger(languesDuSysteme);
    }
    // The keys held in the file of user defaults.
    QStringList clesStockees() const
    {
        // Reads the file itself rather than asking defaults, which proves that writes reach the
        // disk while the store is still open. A file that can't be opened gives an empty list, so
        // a comparison with expected keys fails instead of crashing.
        QFile fichier(chemin());
        if (!fichier.open(QIODevice::ReadOnly))
            return {};
        QStringList cles = QJsonDocument::fromJson(fichier.readAll()).object().keys();
        cles.sort();
        return cles;
    }
};

} // namespace

// The flags are left unset on purpose: this is a true first start, where the corrections run over
// an empty store. Defaults must show in memory without being stored, so that a missing key goes on
// meaning "use the default".
TEST_F(SomeSettings, startFromTheirDefaultsAndStoreOnlyTheFieldSetAndTheCorrections)
{
    auto reglages = charger({u"de-CH"_s});
    EXPECT_FALSE(reglages->isLoading());
    EXPECT_EQ(reglages->metadataLanguage(), MetadataLanguage::anglais);
    EXPECT_EQ(reglages->concurrency(), 8);
    EXPECT_EQ(reglages->maxImageEdge(), 1092);
    EXPECT_DOUBLE_EQ(reglages->jpegQuality(), 0.8);
    EXPECT_EQ(reglages->targetTagCount(), 20);
    EXPECT_EQ(reglages->captionMaxChars(), 200);
    EXPECT_EQ(reglages->extraInstructions(), QString());
    EXPECT_EQ(reglages->defaultCopyright(), QString());
    EXPECT_EQ(reglages->defaultLicense(), LicenseType::rf);
    ASSERT_EQ(reglages->categories().size(), 39);
    EXPECT_EQ(reglages->categories().first(), u"Abstract"_s);
    EXPECT_EQ(reglages->categories().last(), u"Work & Occupations"_s);
    EXPECT_EQ(reglages->sanitizeRules(), ReglesDeTexte{});
    EXPECT_TRUE(reglages->reverseGeocode());
    EXPECT_EQ(reglages->serverAddress(), AppSettings::adresseDuServiceIntegree());
    EXPECT_EQ(reglages->serverAddress().size(), 50);
    // Derived from the system language de-CH, whose region is ignored. The key langueInterface is
    // absent from the stored keys checked below, as the user has chosen nothing yet.
    EXPECT_EQ(reglages->langueInterface(), LangueInterface::allemand);
    EXPECT_EQ(langueCourante(), LangueInterface::allemand);
    EXPECT_EQ(reglages->appearance(), u"system"_s);
    EXPECT_EQ(reglages->ongletReglagesDemande(), std::nullopt);
    EXPECT_EQ(reglages->totalSpentUSD(), 0.0);
    EXPECT_EQ(reglages->analyzedCount(), 0);
    ASSERT_EQ(reglages->jeuxDeChamps().size(), 1);
    EXPECT_EQ(reglages->jeuxDeChamps().first().noms.size(), 20);
    EXPECT_EQ(reglages->jeuCourantID(), std::nullopt);
    EXPECT_EQ(reglages->jeuCourant(), reglages->jeuxDeChamps().first());

    // Seven keys: the three flags, the field set, and the three text rules which the switch
    // correction resets. The keyword cap is absent although its flag is set, because that
    // correction had no stored number to replace.
    EXPECT_EQ(clesStockees(),
        (QStringList{u"accentsEtASCIIReunis"_s, u"asciiOnly"_s, u"forbiddenCharacters"_s, u"jeuxDeChamps"_s,
            u"reglesSansInterrupteur"_s, u"targetTagCount20Applied"_s, u"uppercaseMetadata"_s}));
    // The default field set is the one default that is written at once; what is stored must decode
    // to the very list held in memory.
    EXPECT_EQ(
        lireJeuxDeChamps(defaults->data(u"jeuxDeChamps"_s).value_or(QByteArray())).jeux, reglages->jeuxDeChamps());
    // The rules are stored as switched off, not just missing: without a stored master switch the
    // correction treats the old rules as unused.
    EXPECT_EQ(defaults->boolean(u"asciiOnly"_s), false);
    EXPECT_EQ(defaults->boolean(u"uppercaseMetadata"_s), false);
    EXPECT_EQ(defaults->string(u"forbiddenCharacters"_s), QString());
}

// Each row plants raw values, loads, and reads one setting through a function. The store is then
// compared with what was planted: bounding concerns memory only, so a stored 45 gives a keyword
// cap of 40 and yet stays 45.
TEST_F(SomeSettings, loadStoredValuesInBoundsWithoutWritingTheBoundedOnesBack)
{
    using Lire = std::function<QVariant(const AppSettings&)>;
    // These readers turn settings of different types into a QVariant, so that one table can hold
    // them all.
    const Lire tags = [](const AppSettings& r) { return QVariant(r.targetTagCount()); };
    const Lire legende = [](const AppSettings& r) { return QVariant(r.captionMaxChars()); };
    const Lire taches = [](const AppSettings& r) { return QVariant(r.concurrency()); };
    const Lire bord = [](const AppSettings& r) { return QVariant(r.maxImageEdge()); };
    const Lire qualite = [](const AppSettings& r) { return QVariant(r.jpegQuality()); };
    const Lire geocode = [](const AppSettings& r) { return QVariant(r.reverseGeocode()); };
    const Lire consignes = [](const AppSettings& r) { return QVariant(r.extraInstructions()); };
    const Lire adresse = [](const AppSettings& r) { return QVariant(r.serverAddress()); };
    const Lire licence = [](const AppSettings& r) { return QVariant(rawValue(r.defaultLicense())); };
    const Lire categories = [](const AppSettings& r) { return QVariant(r.categories()); };
    const Lire apparence = [](const AppSettings& r) { return QVariant(r.appearance()); };
    const Lire depense = [](const AppSettings& r) { return QVariant(r.totalSpentUSD()); };
    const Lire analysees = [](const AppSettings& r) { return QVariant(r.analyzedCount()); };
    const Lire langue = [](const AppSettings& r) { return QVariant(rawValue(r.metadataLanguage())); };
    struct Cas {
        const char* nom;
        // Left empty, it means the key is missing, which gives the default; a value of the wrong
        // type is a different case with a different result.
        QVariantMap stockes;
        Lire lire;
        QVariant attendu;
    };
    // Bounds shown here: keyword cap 5 to 40, caption 60 to 500, concurrency 1 to 24, image edge
    // 512 to 1568, quality 0.4 to 1.0. A number of the wrong type ends at the lower bound, not at
    // the default: "douze" gives 5, while a missing cap gives 20. The value 1 << 40 must give 24;
    // cut to 32 bits before bounding it would be 0 and give 1. The old language value "lesDeux"
    // becomes English only under an English interface, otherwise French.
    const QList<Cas> table{
        {"keyword cap too large", {{u"targetTagCount"_s, 45}}, tags, qint64(40)},
        {"keyword cap too small", {{u"targetTagCount"_s, 3}}, tags, qint64(5)},
        {"keyword cap of the wrong type", {{u"targetTagCount"_s, u"douze"_s}}, tags, qint64(5)},
        {"keyword cap missing", {}, tags, qint64(20)},
        {"caption limit too small", {{u"captionMaxChars"_s, 20}}, legende, qint64(60)},
        {"caption limit too large", {{u"captionMaxChars"_s, 900}}, legende, qint64(500)},
        {"caption limit of the wrong type", {{u"captionMaxChars"_s, true}}, legende, qint64(60)},
        {"concurrency too small", {{u"concurrency"_s, 0}}, taches, qint64(1)},
        {"concurrency too large", {{u"concurrency"_s, 99}}, taches, qint64(24)},
        {"concurrency far too large", {{u"concurrency"_s, qint64(1) << 40}}, taches, qint64(24)},
        {"concurrency as a floating number", {{u"concurrency"_s, 8.0}}, taches, qint64(1)},
        {"image edge too small", {{u"maxImageEdge"_s, 100}}, bord, qint64(512)},
        {"image edge too large", {{u"maxImageEdge"_s, 4000}}, bord, qint64(1568)},
        {"image edge in bounds", {{u"maxImageEdge"_s, 1024}}, bord, qint64(1024)},
        {"quality too low", {{u"jpegQuality"_s, 0.1}}, qualite, 0.4},
        {"quality too high", {{u"jpegQuality"_s, 1.5}}, qualite, 1.0},
        {"quality stored as an integer", {{u"jpegQuality"_s, 1}}, qualite, 1.0},
        {"quality of the wrong type", {{u"jpegQuality"_s, u"haute"_s}}, qualite, 0.4},
        {"geocoding missing", {}, geocode, true},
        {"geocoding off", {{u"reverseGeocode"_s, false}}, geocode, false},
        {"geocoding of the wrong type", {{u"reverseGeocode"_s, u"oui"_s}}, geocode, false},
        {"instructions of the wrong type", {{u"extraInstructions"_s, 3}}, consignes, QString()},
        {"instructions", {{u"extraInstructions"_s, u"Sois bref."_s}}, consignes, u"Sois bref."_s},
        {"address missing", {}, adresse, AppSettings::adresseDuServiceIntegree()},
        {"address empty", {{u"serverAddress"_s, QString()}}, adresse, QString()},
        {"address of the wrong type", {{u"serverAddress"_s, 12}}, adresse, AppSettings::adresseDuServiceIntegree()},
        {"licence rm", {{u"defaultLicense"_s, u"rm"_s}}, licence, u"rm"_s},
        {"licence in capitals", {{u"defaultLicense"_s, u"RM"_s}}, licence, u"rf"_s},
        {"categories empty", {{u"categories"_s, QStringList()}}, categories, AppSettings::categoriesParDefaut()},
        {"categories", {{u"categories"_s, QStringList{u"Nature"_s}}}, categories, QStringList{u"Nature"_s}},
        {"appearance in capitals", {{u"appearance"_s, u"Dark"_s}}, apparence, u"Dark"_s},
        {"amount spent", {{u"totalSpentUSD"_s, 12.5}}, depense, 12.5},
        {"photos analysed", {{u"analyzedCount"_s, 7}}, analysees, qint64(7)},
        {"both languages under an English interface",
            {{u"langueAnalyseParDefaut"_s, u"lesDeux"_s}, {u"langueInterface"_s, u"anglais"_s}}, langue, u"anglais"_s},
        {"both languages without an interface language", {{u"langueAnalyseParDefaut"_s, u"lesDeux"_s}}, langue,
            u"francais"_s},
        {"both languages under a German interface",
            {{u"langueAnalyseParDefaut"_s, u"lesDeux"_s}, {u"langueInterface"_s, u"allemand"_s}}, langue,
            u"francais"_s},
        {"Chinese", {{u"langueAnalyseParDefaut"_s, u"chinois"_s}}, langue, u"chinois"_s},
        {"unknown language", {{u"langueAnalyseParDefaut"_s, u"Chinois"_s}}, langue, u"anglais"_s},
    };
    for (const Cas& c : table) {
        // A folder and a store for each row, so that nothing planted by one row is seen by the
        // next.
        QTemporaryDir ailleurs;
        UserDefaults defauts(ailleurs.path() + u"/p.json"_s);
        // Without the flags, loading would write corrections of its own, and the check that
        // planted values are untouched would mix two causes.
        for (const QString& drapeau : lesTroisDrapeaux)
            defauts.set(drapeau, true);
        for (auto it = c.stockes.begin(); it != c.stockes.end(); ++it)
            defauts.set(it.key(), it.value());
        AppSettings reglages(defauts, {u"fr"_s});
        EXPECT_EQ(c.lire(reglages), c.attendu) << c.nom;
        // Nothing read is written back while loading, bounded or not.
        for (auto it = c.stockes.begin(); it != c.stockes.end(); ++it) {
            // Literals such as 45 make an int variant. Widening it to qint64 spares the comparison
            // from resting on how QVariant weighs two different integer types.
            QVariant stocke = it.value();
            if (stocke.typeId() == QMetaType::Int)
                stocke = qint64(stocke.toInt());
            EXPECT_EQ(defauts.object(it.key()), stocke) << c.nom << " " << it.key().toStdString();
        }
    }
}

// A setter makes two separate comparisons: with the value in memory, to tell observers, and with
// the stored value, to decide on writing and reporting. The two differ whenever loading has
// bounded a value.
TEST_F(SomeSettings, writeAChangeThroughOnlyWhenUserDefaultsHoldAnotherValue)
{
    marquerLesCorrectionsFaites();
    stocker({{u"targetTagCount"_s, 45}});
    auto reglages = charger();
    QStringList groupes;
    reglages->setSurReglageSynchronise([&](const QString& groupe) { groupes.append(groupe); });
    // Created after loading, so it counts only the writes caused by the setters below.
    QSignalSpy ecritures(defaults.get(), &UserDefaults::changed);
    // The read inside the function is what ties the counter to this setting; the value itself is
    // of no use, hence the cast to void.
    Ecoute ecoute([&] { (void)reglages->targetTagCount(); });

    // Loaded as 40 while 45 stays stored: going back to 45 is a change, but nothing to write.
    ASSERT_EQ(reglages->targetTagCount(), 40);
    // The setter does not bound: memory goes from 40 to 45. Were it cut to 40 again, no change
    // would be counted here.
    reglages->setTargetTagCount(45);
    EXPECT_EQ(ecoute.changements, 1);
    EXPECT_EQ(ecritures.count(), 0);
    EXPECT_TRUE(groupes.isEmpty());

    // Memory and store now both hold 45, so neither observers nor the store hear of it.
    reglages->setTargetTagCount(45);
    EXPECT_EQ(ecoute.changements, 1);
    EXPECT_EQ(ecritures.count(), 0);

    // Differs from both sides, so one call gives one change, one write and one report of the
    // group.
    reglages->setTargetTagCount(25);
    EXPECT_EQ(ecoute.changements, 2);
    EXPECT_EQ(defaults->integer(u"targetTagCount"_s), 25);
    EXPECT_EQ(ecritures.count(), 1);
    EXPECT_EQ(groupes, QStringList{u"analyse"_s});
    EXPECT_EQ(redemarrer()->targetTagCount(), 25);
}

// Equality alone can't decide whether to write: the stored type has to be one that the next start
// can read.
TEST_F(SomeSettings, writeAnEqualValueStoredUnderAnotherTypeInItsOwnType)
{
    marquerLesCorrectionsFaites();
    // The same integer is planted under two keys because the outcome differs: a flag can't be read
    // from it, a floating number can.
    stocker({{u"uppercaseMetadata"_s, 1}, {u"jpegQuality"_s, 1}});
    auto reglages = charger();
    ASSERT_FALSE(reglages->uppercaseMetadata()); // an integer does not read as a flag
    // Here 1 must not pass for an equal of true. If the write were skipped, the next start would
    // read the integer as false again and lose the choice.
    reglages->setUppercaseMetadata(true);
    EXPECT_EQ(defaults->boolean(u"uppercaseMetadata"_s), true);
    EXPECT_TRUE(redemarrer()->uppercaseMetadata());

    // A floating number stored as an integer reads back as such: 1 and 1.0 are the same value.
    QSignalSpy ecritures(defaults.get(), &UserDefaults::changed);
    // Loads from the store that redemarrer has just put in place; the first settings belong to the
    // destroyed one. Quality is read as 1.0 from the integer, so setting 1.0 leaves nothing to
    // write.
    auto relues = charger();
    relues->setJpegQuality(1.0);
    EXPECT_EQ(ecritures.count(), 0);
}

// The callback receives a group name, not a key, and runs once per written setting without
// merging. Four settings belong to "defauts" and seven to "analyse", which makes the eleven
// synchronised keys.
TEST_F(SomeSettings, reportOnlyTheElevenSynchronisedSettingsByGroup)
{
    marquerLesCorrectionsFaites();
    auto reglages = charger();
    QStringList groupes;
    reglages->setSurReglageSynchronise([&](const QString& groupe) { groupes.append(groupe); });

    // Every value set in this block differs from the one loaded, as with the keyword cap going
    // from 20 to 30. An equal value would not be written, and its group would be missing from the
    // list.
    reglages->setDefaultPseudonym(u"Anne"_s);
    reglages->setDefaultCredit(u"Anne / Pictavo"_s);
    reglages->setDefaultSource(u"Atelier"_s);
    reglages->setDefaultCopyright(u"© Anne"_s);
    reglages->setMetadataLanguage(MetadataLanguage::espagnol);
    reglages->setTargetTagCount(30);
    reglages->setCaptionMaxChars(120);
    reglages->setExtraInstructions(u"Sois bref."_s);
    reglages->setAsciiOnly(true);
    reglages->setForbiddenCharacters(u";"_s);
    reglages->setUppercaseMetadata(true);
    EXPECT_EQ(groupes,
        (QStringList{u"defauts"_s, u"defauts"_s, u"defauts"_s, u"defauts"_s, u"analyse"_s, u"analyse"_s, u"analyse"_s,
            u"analyse"_s, u"analyse"_s, u"analyse"_s, u"analyse"_s}));
    EXPECT_EQ(defaults->string(u"defaultCredit"_s), u"Anne / Pictavo"_s);
    // The metadata language is stored under a key that does not follow the name of its setter;
    // renaming the key would lose the stored choices.
    EXPECT_EQ(defaults->string(u"langueAnalyseParDefaut"_s), u"espagnol"_s);
    EXPECT_EQ(AppSettings::clesSynchronisees().size(), 11);

    // Emptied so that the next check speaks only of the settings below, which are written but must
    // not be reported.
    groupes.clear();
    reglages->setConcurrency(4);
    reglages->setMaxImageEdge(1500);
    reglages->setJpegQuality(0.9);
    reglages->setDefaultLicense(LicenseType::rm);
    reglages->setCategories({u"Nature"_s});
    reglages->setReverseGeocode(false);
    reglages->setServerAddress(u"https://example.org"_s);
    reglages->setLangueInterface(LangueInterface::chinois);
    reglages->setAppearance(u"dark"_s);
    reglages->setTotalSpentUSD(3.5);
    reglages->setAnalyzedCount(9);
    // Adds one to the 9 just set, which gives the 10 found in the store below.
    reglages->incrementAnalyzedCount();
    // A request that lives in memory only, so its key must not appear in the store.
    reglages->setOngletReglagesDemande(0);
    reglages->setJeuCourantID(reglages->jeuxDeChamps().first().id);
    reglages->setJeuxDeChamps({JeuDeChamps::parDefaut()});
    EXPECT_TRUE(groupes.isEmpty());
    EXPECT_EQ(defaults->integer(u"maxImageEdge"_s), 1500);
    EXPECT_EQ(defaults->string(u"defaultLicense"_s), u"rm"_s);
    EXPECT_EQ(defaults->string(u"langueInterface"_s), u"chinois"_s);
    EXPECT_EQ(defaults->integer(u"analyzedCount"_s), 10);
    EXPECT_FALSE(defaults->contains(u"ongletReglagesDemande"_s));

    // Setting a value user defaults already hold reports nothing either.
    reglages->setDefaultCredit(u"Anne / Pictavo"_s);
    EXPECT_TRUE(groupes.isEmpty());
}

// The setting and the process-wide current language are two states that have to agree, after
// loading as well as after a setter call.
TEST_F(SomeSettings, makeEveryInterfaceLanguageChangeCurrent)
{
    marquerLesCorrectionsFaites();
    stocker({{u"langueInterface"_s, u"espagnol"_s}});
    // The system language is German, but the stored Spanish wins: system languages count only when
    // no valid choice is stored.
    auto reglages = charger({u"de"_s});
    EXPECT_EQ(reglages->langueInterface(), LangueInterface::espagnol);
    EXPECT_EQ(langueCourante(), LangueInterface::espagnol);
    Ecoute ecoute([&] { (void)reglages->langueInterface(); });
    reglages->setLangueInterface(LangueInterface::anglais);
    EXPECT_EQ(langueCourante(), LangueInterface::anglais);
    EXPECT_EQ(ecoute.changements, 1);
    // Moves the current language behind the settings' back, so that the setting still says English
    // while French is current. A setter that returned early on an equal value would leave them
    // apart.
    definirLangueCourante(LangueInterface::francais);
    reglages->setLangueInterface(LangueInterface::anglais); // equal: no change, but made current again
    EXPECT_EQ(langueCourante(), LangueInterface::anglais);
    EXPECT_EQ(ecoute.changements, 1);
}

// The system list is walked in order of preference, and the result must become the current
// language without being stored.
TEST_F(SomeSettings, chooseTheInterfaceLanguageFromTheSystemLanguagesAtFirstStart)
{
    struct Cas {
        const char* stocke; // nullptr: nothing stored
        QStringList systeme;
        LangueInterface attendue;
    };
    // Unsupported tags are passed over: pt-BR, then de-DE gives German before fr is looked at. An
    // empty list, or one without a match, gives English. Traditional Chinese is different:
    // zh-Hant-TW gives English even though fr follows. Underscores are accepted, as in zh_CN. The
    // stored "Allemand" has the wrong case and counts as no choice, so es-MX decides.
    for (const Cas& c : {Cas{nullptr, {u"pt-BR"_s, u"de-DE"_s, u"fr"_s}, LangueInterface::allemand},
             Cas{nullptr, {u"pt-BR"_s}, LangueInterface::anglais}, Cas{nullptr, {}, LangueInterface::anglais},
             Cas{nullptr, {u"zh-Hant-TW"_s, u"fr"_s}, LangueInterface::anglais},
             Cas{nullptr, {u"zh_CN"_s}, LangueInterface::chinois},
             Cas{nullptr, {u"C"_s, u"es"_s}, LangueInterface::espagnol},
             Cas{"allemand", {u"fr"_s}, LangueInterface::allemand},
             Cas{"Allemand", {u"es-MX"_s}, LangueInterface::espagnol}}) {
        QTemporaryDir ailleurs;
        UserDefaults defauts(ailleurs.path() + u"/p.json"_s);
        if (c.stocke)
            defauts.set(u"langueInterface"_s, QString::fromUtf8(c.stocke));
        // No row expects French, so starting from it shows that loading really changed the current
        // language, rather than finding it right from the row before.
        definirLangueCourante(LangueInterface::francais);
        AppSettings reglages(defauts, c.systeme);
        EXPECT_EQ(reglages.langueInterface(), c.attendue) << c.systeme.join(u',').toStdString();
        EXPECT_EQ(langueCourante(), c.attendue);
        // The choice is stored only when the user makes one.
        EXPECT_EQ(defauts.string(u"langueInterface"_s),
            c.stocke ? std::optional<QString>(QString::fromUtf8(c.stocke)) : std::nullopt);
    }
}

// Only a stored 30 without the flag is replaced, by 20. The flag is set in every row, even when
// nothing was corrected, since it is what separates an old default from a later choice of 30.
TEST_F(SomeSettings, applyTheKeywordCapCorrectionOnceAndSetItsFlag)
{
    struct Cas {
        const char* nom;
        std::optional<qint64> stocke;
        bool drapeau;
        qint64 attendu;
        // Differs from attendu when bounding plays a part: 45 is no target of the correction, so
        // it stays stored while 40 is used. No value means the key must still be missing.
        std::optional<qint64> stockeApres;
    };
    for (const Cas& c :
        {Cas{"30 without the flag", 30, false, 20, 20}, Cas{"30 with the flag", 30, true, 30, 30},
            Cas{"35 without the flag", 35, false, 35, 35}, Cas{"nothing stored", std::nullopt, false, 20, std::nullopt},
            Cas{"45 without the flag", 45, false, 40, 45}}) {
        QTemporaryDir ailleurs;
        const QString chemin = ailleurs.path() + u"/p.json"_s;
        {
            // The inner block closes the settings and then the store before the file is opened
            // again, as between two runs of the program.
            UserDefaults defauts(chemin);
            if (c.stocke)
                defauts.set(u"targetTagCount"_s, *c.stocke);
            if (c.drapeau)
                defauts.set(u"targetTagCount20Applied"_s, true);
            AppSettings reglages(defauts, {u"fr"_s});
            EXPECT_EQ(reglages.targetTagCount(), c.attendu) << c.nom;
            EXPECT_EQ(defauts.integer(u"targetTagCount"_s), c.stockeApres) << c.nom;
            EXPECT_EQ(defauts.boolean(u"targetTagCount20Applied"_s), true) << c.nom;
        }
        UserDefaults relues(chemin);
        relues.set(u"targetTagCount"_s, c.stockeApres.value_or(30)); // a 30 now is the user's own choice
        AppSettings second(relues, {u"fr"_s});
        // The row with nothing stored now holds 30 and must keep it, because the first start set
        // the flag. The row with 45 is again bounded to 40.
        EXPECT_EQ(second.targetTagCount(), std::min<qint64>(c.stockeApres.value_or(30), 40)) << c.nom;
    }
}

// Five old switches become three rules. With the master switch on, ASCII applies if either the
// ASCII or the accent switch was on; with it off or missing, the three rules are cleared.
TEST_F(SomeSettings, foldTheOldTextRuleSwitchesIntoTheRulesOnce)
{
    struct Cas {
        const char* nom;
        QVariantMap stockes;
        // Its values stand in the order ASCII only, forbidden characters, capitals.
        ReglesDeTexte attendues;
    };
    // A missing accent switch counts as on, so the first row gives ASCII although asciiOnly is
    // false. In the third it is stored as off with no ASCII switch, so ASCII stays off while
    // capitals are kept. In the fourth the master switch overrides even an accent switch that is
    // on, which is why it has to be weighed before the two are joined.
    const QList<Cas> table{
        {"master switch on, no accent switch", {{u"sanitizeMetadata"_s, true}, {u"asciiOnly"_s, false}},
            {true, QString(), false}},
        {"master switch on, accent switch off",
            {{u"sanitizeMetadata"_s, true}, {u"stripDiacritics"_s, false}, {u"asciiOnly"_s, true},
                {u"forbiddenCharacters"_s, u"#"_s}},
            {true, u"#"_s, false}},
        {"master switch on, accent switch off, ASCII off",
            {{u"sanitizeMetadata"_s, true}, {u"stripDiacritics"_s, false}, {u"uppercaseMetadata"_s, true}},
            {false, QString(), true}},
        {"master switch off",
            {{u"sanitizeMetadata"_s, false}, {u"asciiOnly"_s, true}, {u"uppercaseMetadata"_s, true},
                {u"forbiddenCharacters"_s, u";"_s}, {u"stripDiacritics"_s, true}, {u"sanitizeFileNames"_s, true}},
            {}},
        {"master switch never stored", {{u"asciiOnly"_s, true}, {u"forbiddenCharacters"_s, u";"_s}}, {}},
    };
    for (const Cas& c : table) {
        QTemporaryDir ailleurs;
        const QString chemin = ailleurs.path() + u"/p.json"_s;
        {
            UserDefaults defauts(chemin);
            // Keeps the keyword cap correction out; the two flags under test are left unset so
            // that their corrections run.
            defauts.set(u"targetTagCount20Applied"_s, true);
            for (auto it = c.stockes.begin(); it != c.stockes.end(); ++it)
                defauts.set(it.key(), it.value());
            AppSettings reglages(defauts, {u"fr"_s});
            EXPECT_EQ(reglages.sanitizeRules(), c.attendues) << c.nom;
            // A missing key and a stored false are equally accepted here, since both read as a
            // rule that is off.
            EXPECT_EQ(defauts.boolean(u"asciiOnly"_s).value_or(false), c.attendues.asciiOnly) << c.nom;
            EXPECT_EQ(defauts.boolean(u"uppercaseMetadata"_s).value_or(false), c.attendues.uppercaseMetadata) << c.nom;
            EXPECT_EQ(defauts.string(u"forbiddenCharacters"_s).value_or(QString()), c.attendues.forbiddenCharacters)
                << c.nom;
            // The old switches must go once folded in, and the file name switch goes with them
            // although it feeds none of the rules.
            for (const char* retiree : {"sanitizeMetadata", "sanitizeFileNames", "stripDiacritics"})
                EXPECT_FALSE(defauts.contains(QString::fromUtf8(retiree))) << c.nom << " " << retiree;
            EXPECT_EQ(defauts.boolean(u"reglesSansInterrupteur"_s), true);
            EXPECT_EQ(defauts.boolean(u"accentsEtASCIIReunis"_s), true);
        }
        // A second start corrects nothing again, whatever reappears.
        UserDefaults relues(chemin);
        // These values would show a repeated correction: a master switch that is off would clear
        // capitals, and the accent switch would turn ASCII on in rows that expect it off. The
        // latter key must also survive, as only the correction removes it.
        relues.set(u"sanitizeMetadata"_s, false);
        relues.set(u"stripDiacritics"_s, true);
        relues.set(u"uppercaseMetadata"_s, true);
        AppSettings second(relues, {u"fr"_s});
        EXPECT_EQ(second.asciiOnly(), c.attendues.asciiOnly) << c.nom;
        EXPECT_TRUE(second.uppercaseMetadata()) << c.nom;
        EXPECT_TRUE(relues.contains(u"stripDiacritics"_s)) << c.nom;
    }
}

// One bad element must cost neither its neighbours nor its own stored bytes, as long as the user
// changes nothing.
TEST_F(SomeSettings, keepTheReadableFieldSetsWhenOneStoredElementIsBroken)
{
    marquerLesCorrectionsFaites();
    // The second element has an invalid identifier and is dropped; the third has none at all and
    // is kept. So a missing identifier is tolerated where a malformed one is not.
    const QByteArray stockes = R"([{"id":"6F2C1A3E-8B5D-4C7E-9A1F-0D2E3B4C5D6E","nom":"Agence","noms":["dc:title"],)"
                               R"("langue":"francais","separateur":";","version":2},)"
                               R"({"id":"pas un identifiant","nom":"Cassé"},)"
                               R"({"nom":"Ancien","noms":["dc:title","photoshop:Credit"],"langue":"lesDeux"}])";
    // The current identifier is in lower case while the list has it in capitals: they must match
    // as identifiers, not as text.
    stocker({{u"jeuxDeChamps"_s, stockes}, {u"jeuDeChampsCourant"_s, u"6f2c1a3e-8b5d-4c7e-9a1f-0d2e3b4c5d6e"_s}});
    // Placed before loading, so that a rewrite of the cleaned list during loading would be
    // counted.
    QSignalSpy ecritures(defaults.get(), &UserDefaults::changed);
    auto reglages = charger();
    const auto jeux = reglages->jeuxDeChamps();
    ASSERT_EQ(jeux.size(), 2);
    EXPECT_EQ(jeux[0].nom, u"Agence"_s);
    EXPECT_EQ(jeux[1].nom, u"Ancien"_s);
    // Two names are stored but three fields come out: this element carries no version, and its
    // credit brings the source along.
    EXPECT_EQ(jeux[1].champs(), (QList<ChampXMP>{ChampXMP::titre, ChampXMP::credit, ChampXMP::source}));
    EXPECT_EQ(reglages->jeuCourant().nom, u"Agence"_s);
    EXPECT_EQ(ecritures.count(), 0);

    // Handing the same list back is no change: the broken element stays stored.
    reglages->setJeuxDeChamps(jeux);
    // Compared byte for byte, since a rewrite from memory would hold two elements instead of
    // three.
    EXPECT_EQ(defaults->data(u"jeuxDeChamps"_s), stockes);

    // A real change writes the readable sets with it.
    auto renomme = jeux;
    // From here on the list is written from memory, so the element that could not be read is gone
    // from the store.
    renomme[1].nom = u"Ancien, revu"_s;
    reglages->setJeuxDeChamps(renomme);
    EXPECT_EQ(lireJeuxDeChamps(defaults->data(u"jeuxDeChamps"_s).value_or(QByteArray())).jeux, renomme);
    EXPECT_EQ(redemarrer()->jeuxDeChamps(), renomme);
}

// Memory holds the default set of 20 names in each row; what varies is whether it is stored. Data
// that is merely empty has nothing to lose and is replaced, while data that can't be read stays in
// place.
TEST_F(SomeSettings, fallBackOnTheDefaultFieldSetWithoutOverwritingUnreadableData)
{
    struct Cas {
        const char* nom;
        // No value means that the key is not set at all, unlike empty data, which is stored under
        // it.
        std::optional<QVariant> stocke;
        bool ecritALaFin;
    };
    const QList<Cas> table{
        {"nothing stored", std::nullopt, true},
        {"an empty array", QVariant(QByteArray("[]")), true},
        {"empty data", QVariant(QByteArray()), true},
        {"only broken elements", QVariant(QByteArray(R"([{"nom":3},7])")), false},
        {"not JSON", QVariant(QByteArray("\x01\x02 pas du JSON")), false},
        {"a text instead of data", QVariant(u"[]"_s), false},
    };
    for (const Cas& c : table) {
        QTemporaryDir ailleurs;
        UserDefaults defauts(ailleurs.path() + u"/p.json"_s);
        for (const QString& drapeau : lesTroisDrapeaux)
            defauts.set(drapeau, true);
        if (c.stocke)
            defauts.set(u"jeuxDeChamps"_s, *c.stocke);
        AppSettings reglages(defauts, {u"fr"_s});
        ASSERT_EQ(reglages.jeuxDeChamps().size(), 1) << c.nom;
        EXPECT_EQ(reglages.jeuxDeChamps().first().noms.size(), 20) << c.nom;
        // When nothing is written, the raw object is compared rather than decoded data, because
        // one row holds a text where data is expected.
        if (c.ecritALaFin)
            EXPECT_EQ(
                lireJeuxDeChamps(defauts.data(u"jeuxDeChamps"_s).value_or(QByteArray())).jeux, reglages.jeuxDeChamps())
                << c.nom;
        else
            EXPECT_EQ(defauts.object(u"jeuxDeChamps"_s), *c.stocke) << c.nom;
    }
}

// The current set is looked up by identifier at each request, with two fallbacks: the first set of
// the list, then the built-in default when the list is empty.
TEST_F(SomeSettings, pickTheCurrentFieldSetByItsStoredIdentifier)
{
    marquerLesCorrectionsFaites();
    JeuDeChamps a(u"A"_s, {ChampXMP::titre}, LangueEcrite::anglais, u"/"_s);
    JeuDeChamps b(u"B"_s, {ChampXMP::legende}, LangueEcrite::allemand, u";"_s);
    stocker({{u"jeuxDeChamps"_s, ecrireJeuxDeChamps({a, b})}, {u"jeuDeChampsCourant"_s, u"n'importe quoi"_s}});
    auto reglages = charger();
    EXPECT_EQ(reglages->jeuCourantID(), std::nullopt);
    EXPECT_EQ(reglages->jeuCourant(), a);

    // Stored as text in capitals and without braces; the exact form is checked because it is what
    // the file holds.
    reglages->setJeuCourantID(b.id);
    EXPECT_EQ(reglages->jeuCourant(), b);
    EXPECT_EQ(defaults->string(u"jeuDeChampsCourant"_s), b.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(redemarrer()->jeuCourant(), b);

    // Loaded anew because redemarrer has replaced the store that the first settings wrote to.
    auto relues = charger();
    // The identifier of b is still the chosen one, but it no longer matches anything, so the first
    // set takes over.
    relues->setJeuxDeChamps({a}); // b deleted
    EXPECT_EQ(relues->jeuCourant(), a);
    relues->setJeuCourantID(std::nullopt);
    // Clearing the choice stores an empty text and keeps the key; a removed key would read as no
    // value and fail here.
    EXPECT_EQ(defaults->string(u"jeuDeChampsCourant"_s), QString());
    // An empty list is accepted as it is. The current set is then the default one, handed out
    // without being added to the list.
    relues->setJeuxDeChamps({});
    EXPECT_EQ(relues->jeuCourant().noms.size(), 20);
    EXPECT_TRUE(relues->jeuxDeChamps().isEmpty());
}

// An address that is refused does not cause an error: serverURL falls back on the built-in
// service, while the stored text is left to serverAddress.
TEST(AppSettingsServerURL, acceptsOnlyHttpsOrALoopbackAddress)
{
    const QString integree = AppSettings::adresseDuServiceIntegree();
    struct Cas {
        const char* adresse;
        bool gardee;
    };
    for (const Cas& c : {Cas{"https://analyse.example.org/api", true}, Cas{"https://203.0.113.9:8443", true},
             Cas{"http://127.0.0.1:8080/api", true}, Cas{"http://127.200.3.4", true}, Cas{"http://[::1]:9000/", true},
             Cas{"http://localhost:3000", true}, Cas{"https://localhost", true}, Cas{"http://LocalHost/", true},
             Cas{"http://analyse.example.org", false}, Cas{"http://128.0.0.1", false}, Cas{"http://10.0.0.1", false},
             Cas{"http://127.0.0.1.example.org", false}, Cas{"http://localhost.example.org", false},
             Cas{"http://[::2]", false}, Cas{"ftp://localhost/", false}, Cas{"file:///etc/passwd", false},
             Cas{"https://", false}, Cas{"https://exa mple.org", false}, Cas{"pas une adresse", false},
             Cas{"", false}}) {
        QTemporaryDir ailleurs;
        UserDefaults defauts(ailleurs.path() + u"/p.json"_s);
        for (const QString& drapeau : lesTroisDrapeaux)
            defauts.set(drapeau, true);
        defauts.set(u"serverAddress"_s, QString::fromUtf8(c.adresse));
        AppSettings reglages(defauts, {u"fr"_s});
        // Both sides go through QUrl, so the host LocalHost is normalised the same way and does
        // not make the comparison fail.
        const QUrl attendue = c.gardee ? QUrl(QString::fromUtf8(c.adresse)) : QUrl(integree);
        EXPECT_EQ(reglages.serverURL(), attendue) << c.adresse;
    }
    // The fallback has to satisfy the rule itself, or a refused address would be replaced by one
    // that is just as unacceptable.
    EXPECT_TRUE(AppSettings::adresseDeServiceAcceptable(QUrl(integree)));
    EXPECT_EQ(integree.size(), 50);
}

// Neither value is stored as such: the scheme is worked out from the appearance text, and the
// rules are put together from three settings.
TEST_F(SomeSettings, deriveTheColourSchemeAndTheTextRules)
{
    marquerLesCorrectionsFaites();
    auto reglages = charger();
    struct Cas {
        const char* apparence;
        std::optional<ColorScheme> schema;
    };
    // Only the exact texts "light" and "dark" force a scheme. "Dark" is kept as an appearance but
    // gives no scheme, just as "system" does.
    for (const Cas& c : {Cas{"light", ColorScheme::light}, Cas{"dark", ColorScheme::dark}, Cas{"Dark", std::nullopt},
             Cas{"system", std::nullopt}, Cas{"", std::nullopt}}) {
        reglages->setAppearance(QString::fromUtf8(c.apparence));
        EXPECT_EQ(reglages->colorScheme(), c.schema) << c.apparence;
    }

    // Listens to the combined rules, not to one setting, so a change of either part has to reach
    // it: two setters, two changes. ASCII is left alone and stays off in the result.
    Ecoute ecoute([&] { (void)reglages->sanitizeRules(); });
    reglages->setForbiddenCharacters(u"#"_s);
    reglages->setUppercaseMetadata(true);
    EXPECT_EQ(ecoute.changements, 2);
    EXPECT_EQ(reglages->sanitizeRules(), (ReglesDeTexte{false, u"#"_s, true}));
}
