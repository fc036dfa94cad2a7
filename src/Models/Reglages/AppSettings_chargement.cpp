// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Reglages/AppSettings.h"

#include "platform/Defaults/UserDefaults.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

LangueInterface AppSettings::langueDepuisLesIdentifiants(const QStringList& identifiants)
{
    for (const QString& identifiant : identifiants) {
        if (const auto langue = Langues::depuisIdentifiant(identifiant))
            return *langue;
    }
    return LangueInterface::anglais;
}

// Every assignment goes through the setter while `chargement` is true, so observers hear of the
// values but nothing is written back; the corrections alone write, straight into user defaults.
void AppSettings::charger(const QStringList& languesDuSysteme)
{
    chargement = true;
    const UserDefaults& d = defaults;

    // The older "lesDeux" depends on the interface language stored beside it.
    const std::optional<QString> langueInterfaceStockee = d.string(u"langueInterface"_s);
    const std::optional<LangueInterface> interfaceStockee
        = langueInterfaceStockee ? depuisRawValue<LangueInterface>(*langueInterfaceStockee) : std::nullopt;
    if (const auto langue = depuisReglage(d.string(cleStockee(Reglage::metadataLanguage)), interfaceStockee))
        setMetadataLanguage(*langue);

    // Read only when stored; a value of another type reads as 0 and is bounded below.
    if (d.contains(cleStockee(Reglage::concurrency)))
        setConcurrency(d.integer(cleStockee(Reglage::concurrency)).value_or(0));
    if (d.contains(cleStockee(Reglage::maxImageEdge)))
        setMaxImageEdge(d.integer(cleStockee(Reglage::maxImageEdge)).value_or(0));
    if (d.contains(cleStockee(Reglage::jpegQuality)))
        setJpegQuality(d.real(cleStockee(Reglage::jpegQuality)).value_or(0));
    if (d.contains(cleStockee(Reglage::targetTagCount)))
        setTargetTagCount(d.integer(cleStockee(Reglage::targetTagCount)).value_or(0));

    corrigerLeNombreDeMotsCles();
    setTargetTagCount(std::min<qint64>(valeurs.targetTagCount, 40));

    if (d.contains(cleStockee(Reglage::captionMaxChars)))
        setCaptionMaxChars(d.integer(cleStockee(Reglage::captionMaxChars)).value_or(0));
    setExtraInstructions(d.string(cleStockee(Reglage::extraInstructions)).value_or(QString()));
    setDefaultPseudonym(d.string(cleStockee(Reglage::defaultPseudonym)).value_or(QString()));
    setDefaultCredit(d.string(cleStockee(Reglage::defaultCredit)).value_or(QString()));
    setDefaultSource(d.string(cleStockee(Reglage::defaultSource)).value_or(QString()));
    setDefaultCopyright(d.string(cleStockee(Reglage::defaultCopyright)).value_or(QString()));
    if (const auto licence = d.string(cleStockee(Reglage::defaultLicense))) {
        if (const auto lue = depuisRawValue<LicenseType>(*licence))
            setDefaultLicense(*lue);
    }
    if (const auto categories = d.stringList(cleStockee(Reglage::categories)); categories && !categories->isEmpty())
        setCategories(*categories);
    setAsciiOnly(d.boolean(cleStockee(Reglage::asciiOnly)).value_or(false));
    setForbiddenCharacters(d.string(cleStockee(Reglage::forbiddenCharacters)).value_or(QString()));
    setUppercaseMetadata(d.boolean(cleStockee(Reglage::uppercaseMetadata)).value_or(false));

    migrerReglesSansInterrupteur();
    migrerAccentsEtASCIIReunis();

    if (d.contains(cleStockee(Reglage::reverseGeocode)))
        setReverseGeocode(d.boolean(cleStockee(Reglage::reverseGeocode)).value_or(false));
    if (const auto adresse = d.string(cleStockee(Reglage::serverAddress)))
        setServerAddress(*adresse);
    if (interfaceStockee)
        setLangueInterface(*interfaceStockee);
    else
        setLangueInterface(langueDepuisLesIdentifiants(languesDuSysteme));

    if (const auto apparence = d.string(cleStockee(Reglage::appearance)))
        setAppearance(*apparence);
    setTotalSpentUSD(d.real(cleStockee(Reglage::totalSpentUSD)).value_or(0));
    setAnalyzedCount(d.integer(cleStockee(Reglage::analyzedCount)).value_or(0));
    lireLesJeuxDeChamps();
    const bool jeuParDefautAEcrire = valeurs.jeuxDeChamps.isEmpty() && !jeuxStockesIncomplets;
    if (valeurs.jeuxDeChamps.isEmpty())
        setJeuxDeChamps({JeuDeChamps::parDefaut()});

    if (const auto texte = d.string(u"jeuDeChampsCourant"_s)) {
        const QUuid id = QUuid::fromString(*texte);
        if (!id.isNull())
            setJeuCourantID(id);
    }

    bornerLesValeurs();
    chargement = false;

    if (jeuParDefautAEcrire)
        ecrireLesJeuxDeChamps();
}

// The stored list, element by element: an unreadable element is left out and the others are kept.
// Stored data that holds something this version cannot read is never overwritten at load: only a
// real change of the field sets rewrites it.
void AppSettings::lireLesJeuxDeChamps()
{
    const QString cle = u"jeuxDeChamps"_s;
    const QVariant stockee = defaults.object(cle);
    if (!stockee.isValid())
        return;
    const std::optional<QByteArray> donnees = defaults.data(cle);
    if (!donnees) {
        jeuxStockesIncomplets = true;
        return;
    }
    const LectureDesJeuxDeChamps lecture = lireJeuxDeChamps(*donnees);
    // Empty bytes hold nothing to keep; any other unreadable content is kept as it is.
    jeuxStockesIncomplets = !lecture.complete() && !donnees->trimmed().isEmpty();
    setJeuxDeChamps(lecture.jeux);
}

void AppSettings::bornerLesValeurs()
{
    setConcurrency(std::clamp<qint64>(valeurs.concurrency, 1, 24));
    setMaxImageEdge(std::clamp<qint64>(valeurs.maxImageEdge, 512, 1568));
    setJpegQuality(std::isnan(valeurs.jpegQuality) ? 0.4 : std::clamp(valeurs.jpegQuality, 0.4, 1.0));
    setTargetTagCount(std::clamp<qint64>(valeurs.targetTagCount, 5, 50));
    setCaptionMaxChars(std::clamp<qint64>(valeurs.captionMaxChars, 60, 500));
}
