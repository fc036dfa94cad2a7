// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Bienvenue/PresenterBienvenue.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Bienvenue/FenetreDeBienvenue.h"
#include "platform/Defaults/UserDefaults.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Decides whether the welcome is shown, opens it and runs the closing steps.
// quandLaFenetreApparait() arms a timer that calls setVisible(true); when the dialog finishes, by
// a button or otherwise, one handler clears feuille, stores the seen mark and aligns the metadata
// language with the interface. feuille alone records whether a welcome is open.
MetadataLanguage langueDesMetadonnees(LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::francais: return MetadataLanguage::francais;
    case LangueInterface::anglais: return MetadataLanguage::anglais;
    case LangueInterface::allemand: return MetadataLanguage::allemand;
    case LangueInterface::espagnol: return MetadataLanguage::espagnol;
    case LangueInterface::chinois: return MetadataLanguage::chinois;
    }
    return MetadataLanguage::anglais;
}

} // namespace

const QString PresenterBienvenue::cleBienvenueVue = u"bienvenueVue"_s;
const QString PresenterBienvenue::cleTutorielDejaVu = u"tutorielDejaVu"_s;

PresenterBienvenue::PresenterBienvenue(Environnement environnement, QObject* parent)
    : QObject(parent), env(std::move(environnement))
{
}

PresenterBienvenue::~PresenterBienvenue()
{
    attente.desarmer();
    // A welcome still open goes with its window, without the closing steps.
    if (feuille) {
        // Cut before the delete, so that no finished signal can reach apresFermeture() during
        // destruction.
        disconnect(feuille, nullptr, this, nullptr);
        delete feuille.data();
    }
}

bool PresenterBienvenue::visible() const
{
    return !feuille.isNull();
}

FenetreDeBienvenue* PresenterBienvenue::fenetre() const
{
    return feuille;
}

void PresenterBienvenue::quandLaFenetreApparait()
{
    if (env.defauts.boolean(cleBienvenueVue).value_or(false))
        return;
    if (env.defauts.boolean(cleTutorielDejaVu).value_or(false)) {
        env.defauts.set(cleBienvenueVue, true);
        return;
    }
    attente = env.horloge.programmer(delai, [this] { setVisible(true); });
}

void PresenterBienvenue::setVisible(bool voulu)
{
    // Also covers the timer firing when a welcome is already open.
    if (voulu == visible())
        return;
    if (!voulu) {
        feuille->accept();
        return;
    }
    auto* fenetre = new FenetreDeBienvenue(
        env.settings, env.compte, [this] { creerMonCompte(); }, [this] { setVisible(false); }, &env.fenetre);
    feuille = fenetre;
    connect(fenetre, &QDialog::finished, this, [this, fenetre] {
        if (feuille != fenetre)
            return;
        // Cleared before the signal, so visible() is already false for those who hear
        // visibleChange. Deletion is deferred because the click handler that closed the window may
        // still be running inside it.
        feuille = nullptr;
        fenetre->deleteLater();
        apresFermeture();
        Q_EMIT visibleChange(false);
    });
    fenetre->open();
    Q_EMIT visibleChange(true);
}

void PresenterBienvenue::apresFermeture()
{
    env.defauts.set(cleBienvenueVue, true);
    env.settings.setMetadataLanguage(langueDesMetadonnees(env.settings.langueInterface()));
}

void PresenterBienvenue::creerMonCompte()
{
    // accept() runs the closing steps before it returns, so the seen mark is stored before
    // ouvrirReglages() is called.
    setVisible(false);
    env.settings.setOngletReglagesDemande(0);
    ouvrirReglages(env.ouvrir);
}
