// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Connexion/ChargeurDuModuleWeb.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Connexion/VueWebDeConnexion.h"
#include "platform/Log/JournalSysteme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <optional>

namespace {

FabriqueDeVuesWeb* chargee = nullptr;
std::optional<QStringList> dossiersDeTest;
QtMessageHandler gestionnairePrecedent = nullptr;

// The web engine, made to be linked into a program, asks for the OpenGL context it shares with the
// windows to be set up before the application object; loaded later, its module sets up the same
// context itself as it loads (see ModuleWebDeConnexion). Qt's warnings about that order, which all
// name the attribute, are left out while the module loads.
void sansLesAvertissementsDOrdre(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QStringLiteral("AA_ShareOpenGLContexts")))
        return;
    if (gestionnairePrecedent)
        gestionnairePrecedent(type, contexte, message);
}

QObject* instanceDe(QPluginLoader& chargeur)
{
    gestionnairePrecedent = qInstallMessageHandler(sansLesAvertissementsDOrdre);
    QObject* instance = chargeur.instance();
    qInstallMessageHandler(gestionnairePrecedent);
    return instance;
}

} // namespace

const QString ChargeurDuModuleWeb::fichier = QStringLiteral("pictavo-connexion-web.so");

QStringList ChargeurDuModuleWeb::dossiers()
{
    if (dossiersDeTest && !dossiersDeTest->isEmpty())
        return *dossiersDeTest;
    const QString programme = QCoreApplication::applicationDirPath();
    QStringList liste{programme, QDir::cleanPath(programme + QStringLiteral("/../lib/pictavo"))};
#ifdef PICTAVO_MODULES_DE_LA_CONSTRUCTION
    liste.append(QStringLiteral(PICTAVO_MODULES_DE_LA_CONSTRUCTION));
#endif
    liste.removeDuplicates();
    return liste;
}

void ChargeurDuModuleWeb::chercherEnTestDans(const QStringList& dossiers)
{
    dossiersDeTest = dossiers;
    // The module stays in memory; the next call looks for it again.
    chargee = nullptr;
}

Resultat<FabriqueDeVuesWeb*, QString> ChargeurDuModuleWeb::fabrique()
{
    if (chargee)
        return chargee;
    const QStringList ou = dossiers();
    QString raison;
    for (const QString& dossier : ou) {
        const QString chemin = QDir(dossier).filePath(fichier);
        if (!QFileInfo(chemin).isFile())
            continue;
        // Never unloaded: the views it made live on in the windows.
        QPluginLoader chargeur(chemin);
        auto* fabrique = qobject_cast<FabriqueDeVuesWeb*>(instanceDe(chargeur));
        if (fabrique) {
            chargee = fabrique;
            return chargee;
        }
        raison = chemin + QStringLiteral(" — ") + chargeur.errorString();
        break;
    }
    QString texte;
    if (raison.isEmpty())
        texte = formaterTraduit(
            QStringLiteral("Le module de la fenêtre de connexion (%@) est introuvable ; cherché dans : %@. Réinstallez "
                           "Pictavo pour vous connecter avec Apple."),
            {fichier, ou.join(QStringLiteral(", "))});
    else
        texte
            = formaterTraduit(QStringLiteral("Le module de la fenêtre de connexion ne se charge pas : %@. Réinstallez "
                                             "Pictavo pour vous connecter avec Apple."),
                {raison});
    JournalSysteme::erreur(QStringLiteral("Pictavo — ") + texte);
    return texte;
}
