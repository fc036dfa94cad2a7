// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/TraductionsDeQt.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "platform/Observation/SuiviContinu.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

// Keeps at most one translator for Qt's own texts installed, in step with the interface language.
// The watch started at construction hands the language setting to charger, which asks fichierPour
// for a file, loads it and installs it; the destructor takes it out of the application. The watch
// holds settings by reference, so the settings must outlive this object.
TraductionsDeQt::TraductionsDeQt(AppSettings& settings, QObject* parent) : QObject(parent)
{
    suivreEnContinu(this, [this, &settings] { charger(settings.langueInterface()); });
}

TraductionsDeQt::~TraductionsDeQt()
{
    if (traducteur)
        QCoreApplication::removeTranslator(traducteur.get());
}

QString TraductionsDeQt::fichier() const
{
    return traducteur ? traducteur->filePath() : QString();
}

QString TraductionsDeQt::fichierPour(LangueInterface langue)
{
    // Qt's own texts are written in English.
    if (langue == LangueInterface::anglais)
        return {};
    // For "fr_FR" the names tried are "qtbase_fr_FR", then "qtbase_fr", the first two parts
    // between underscores.
    const QString nom = u"qtbase_"_s + Langues::nomDeLocale(langue);
    const QDir dossier(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // zh_CN has its own file; fr_FR, de_DE, es_ES take the language's.
    for (const QString& candidat : {nom, nom.section(u'_', 0, 1)})
        if (dossier.exists(candidat + u".qm"_s))
            return dossier.filePath(candidat + u".qm"_s);
    return {};
}

void TraductionsDeQt::charger(LangueInterface langue)
{
    if (langueChargee == langue)
        return;
    // Noted before the attempt, so a language whose file is absent or does not load is not tried
    // again until another one has been chosen.
    langueChargee = langue;
    if (traducteur) {
        QCoreApplication::removeTranslator(traducteur.get());
        traducteur.reset();
    }
    const QString chemin = fichierPour(langue);
    if (chemin.isEmpty())
        return;
    auto nouveau = std::make_unique<QTranslator>();
    // On failure the new translator is freed and traducteur stays null, so fichier() returns an
    // empty path.
    if (!nouveau->load(chemin))
        return;
    QCoreApplication::installTranslator(nouveau.get());
    traducteur = std::move(nouveau);
}
