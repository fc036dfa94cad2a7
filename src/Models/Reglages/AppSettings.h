// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "Models/Texte/ReglesDeTexte.h"
#include "Models/Vocabulaires/LicenseType.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "platform/Observation/ObservationRegistrar.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

class UserDefaults;

// The colour scheme the windows are asked to use; none means "follow the system".
enum class ColorScheme : std::uint8_t { light, dark };

// The persisted settings that have nothing more than a stored key: property, setter, type and
// user-defaults key. Integers are qint64, floating numbers double, vocabularies their enum (stored
// as the raw value).
#define PICTAVO_REGLAGES(R)                                                              \
    R(metadataLanguage, setMetadataLanguage, MetadataLanguage, "langueAnalyseParDefaut") \
    R(concurrency, setConcurrency, qint64, "concurrency")                                \
    R(maxImageEdge, setMaxImageEdge, qint64, "maxImageEdge")                             \
    R(jpegQuality, setJpegQuality, double, "jpegQuality")                                \
    R(targetTagCount, setTargetTagCount, qint64, "targetTagCount")                       \
    R(captionMaxChars, setCaptionMaxChars, qint64, "captionMaxChars")                    \
    R(extraInstructions, setExtraInstructions, QString, "extraInstructions")             \
    R(defaultPseudonym, setDefaultPseudonym, QString, "defaultPseudonym")                \
    R(defaultCredit, setDefaultCredit, QString, "defaultCredit")                         \
    R(defaultSource, setDefaultSource, QString, "defaultSource")                         \
    R(defaultCopyright, setDefaultCopyright, QString, "defaultCopyright")                \
    R(defaultLicense, setDefaultLicense, LicenseType, "defaultLicense")                  \
    R(categories, setCategories, QStringList, "categories")                              \
    R(asciiOnly, setAsciiOnly, bool, "asciiOnly")                                        \
    R(forbiddenCharacters, setForbiddenCharacters, QString, "forbiddenCharacters")       \
    R(uppercaseMetadata, setUppercaseMetadata, bool, "uppercaseMetadata")                \
    R(reverseGeocode, setReverseGeocode, bool, "reverseGeocode")                         \
    R(serverAddress, setServerAddress, QString, "serverAddress")                         \
    R(appearance, setAppearance, QString, "appearance")                                  \
    R(totalSpentUSD, setTotalSpentUSD, double, "totalSpentUSD")                          \
    R(analyzedCount, setAnalyzedCount, qint64, "analyzedCount")

// The one settings object. Every setting is read from user defaults when the object is made
// (bounded, and corrected once per user where older versions stored another form), and written
// back under its key as soon as it changes. Reads are observed; a write notifies observers only
// when the value really changes, and reaches user defaults only when they hold another value.
// Eleven settings follow the user's account: a write of one of them is reported by group name
// ("defauts" or "analyse") through surReglageSynchronise.
//
// Main thread only; no lock.
class AppSettings {
public:
    // The settings of the application, on the standard user defaults and the system's preferred
    // languages. Made at the first call; lives as long as the process.
    static AppSettings& shared();

    // Loads every setting from `defaults`. `languesDuSysteme` are the user's preferred language
    // identifiers, best first, consulted only when no interface language is stored.
    explicit AppSettings(UserDefaults& defaults);
    AppSettings(UserDefaults& defaults, const QStringList& languesDuSysteme);
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;
    ~AppSettings();

    // What the registrar calls each observed value.
    enum class Reglage : int {
#define PICTAVO_REGLAGE_CLE(nom, Setter, Type, cle) nom,
        PICTAVO_REGLAGES(PICTAVO_REGLAGE_CLE)
#undef PICTAVO_REGLAGE_CLE
            langueInterface,
        ongletReglagesDemande,
        jeuxDeChamps,
        jeuCourantID,
    };

#define PICTAVO_REGLAGE_ACCESSEURS(nom, Setter, Type, cle) \
    [[nodiscard]] Type nom() const                         \
    {                                                      \
        observation.acces(int(Reglage::nom));              \
        return valeurs.nom;                                \
    }                                                      \
    void Setter(const Type& valeur);
    PICTAVO_REGLAGES(PICTAVO_REGLAGE_ACCESSEURS)
#undef PICTAVO_REGLAGE_ACCESSEURS

    // The interface language; every change (and the load) makes it the current language of the
    // interface texts.
    [[nodiscard]] LangueInterface langueInterface() const;
    void setLangueInterface(LangueInterface langue);

    // The settings tab another window asks the settings window to show. Never stored.
    [[nodiscard]] std::optional<qint64> ongletReglagesDemande() const;
    void setOngletReglagesDemande(std::optional<qint64> onglet);

    // The field sets, stored together as one JSON array under "jeuxDeChamps", and the id of the
    // current one under "jeuDeChampsCourant" (empty text for none).
    [[nodiscard]] QList<JeuDeChamps> jeuxDeChamps() const;
    void setJeuxDeChamps(const QList<JeuDeChamps>& jeux);
    [[nodiscard]] std::optional<QUuid> jeuCourantID() const;
    void setJeuCourantID(const std::optional<QUuid>& id);
    // The set named by jeuCourantID, else the first set, else a default set that is not stored.
    [[nodiscard]] JeuDeChamps jeuCourant() const;

    // The service's address from serverAddress when it is an https address or a loopback one
    // (http or https on 127.0.0.0/8, ::1 or localhost); otherwise the built-in address.
    [[nodiscard]] QUrl serverURL() const;
    // The built-in address of the remote service, the default of serverAddress.
    [[nodiscard]] static QString adresseDuServiceIntegree();
    // Whether an address may serve as the service's address (see serverURL).
    [[nodiscard]] static bool adresseDeServiceAcceptable(const QUrl& adresse);

    // light for "light", dark for "dark", none (follow the system) for anything else.
    [[nodiscard]] std::optional<ColorScheme> colorScheme() const;
    [[nodiscard]] ReglesDeTexte sanitizeRules() const;

    // One more photo analysed: raises analyzedCount by one and stores it.
    void incrementAnalyzedCount();

    // Called with the group name ("defauts" or "analyse") after a synchronised setting has been
    // written to user defaults. Installed by the settings synchronisation.
    void setSurReglageSynchronise(std::function<void(const QString& groupe)> rappel);

    // The synchronised user-defaults keys with their group, in a fixed order.
    [[nodiscard]] static const QList<QPair<QString, QString>>& clesSynchronisees();
    // The 39 category names of a first start.
    [[nodiscard]] static const QStringList& categoriesParDefaut();

    // The interface language of a first start: the first identifier that names one, else anglais.
    [[nodiscard]] static LangueInterface langueDepuisLesIdentifiants(const QStringList& identifiants);

    // True while the settings are being read; nothing is written to user defaults meanwhile.
    [[nodiscard]] bool isLoading() const
    {
        return chargement;
    }

    [[nodiscard]] ObservationRegistrar& registrar() const
    {
        return observation;
    }

    // The user-defaults key of a setting of PICTAVO_REGLAGES, as the table declares it.
    [[nodiscard]] static QString cleStockee(Reglage reglage);

private:
    struct Valeurs {
        MetadataLanguage metadataLanguage = MetadataLanguage::anglais;
        qint64 concurrency = 8;
        qint64 maxImageEdge = 1092;
        double jpegQuality = 0.8;
        qint64 targetTagCount = 20;
        qint64 captionMaxChars = 200;
        QString extraInstructions;
        QString defaultPseudonym;
        QString defaultCredit;
        QString defaultSource;
        QString defaultCopyright;
        LicenseType defaultLicense = LicenseType::rf;
        QStringList categories = categoriesParDefaut();
        bool asciiOnly = false;
        QString forbiddenCharacters;
        bool uppercaseMetadata = false;
        bool reverseGeocode = true;
        QString serverAddress = adresseDuServiceIntegree();
        QString appearance = QStringLiteral("system");
        double totalSpentUSD = 0;
        qint64 analyzedCount = 0;
        LangueInterface langueInterface = LangueInterface::francais;
        std::optional<qint64> ongletReglagesDemande;
        QList<JeuDeChamps> jeuxDeChamps;
        std::optional<QUuid> jeuCourantID;
    };

    // Loading, in the order the stored forms depend on (AppSettings_chargement.cpp).
    void charger(const QStringList& languesDuSysteme);
    void lireLesJeuxDeChamps();
    void bornerLesValeurs();

    // One-shot corrections of forms stored by earlier versions (AppSettings_corrections.cpp).
    // They write straight into user defaults, loading or not.
    void corrigerLeNombreDeMotsCles();
    void migrerReglesSansInterrupteur();
    void migrerAccentsEtASCIIReunis();

    // Stores the value, notifying observers only when it differs from the current one.
    template <class T>
    void changer(Reglage reglage, T& champ, const T& valeur);
    // Writes one stored form under a key, unless loading or already stored; then tells the
    // synchronisation when the key is synchronised. `sansAttendre`: the file is written on the
    // preferences' own thread (a change the window follows at once, such as its language).
    void save(const QVariant& valeur, const QString& cle, bool sansAttendre = false);
    void ecrireLesJeuxDeChamps();

    UserDefaults& defaults;
    bool chargement = true;
    Valeurs valeurs;
    // The stored list holds elements that could not be read: it is rewritten only for a real
    // change of the field sets, so that nothing is lost by merely opening the settings.
    bool jeuxStockesIncomplets = false;
    std::function<void(const QString&)> surReglageSynchronise;
    mutable ObservationRegistrar observation;
};
