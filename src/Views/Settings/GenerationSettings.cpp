// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/GenerationSettings.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Texte/Caracteres.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Settings/NombreBorne.h"
#include "platform/Observation/SuiviContinu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

// Ties the generation settings to their controls in both directions: edits are written to
// AppSettings, and followers copy changes made elsewhere back into the controls. For the switch
// and the instructions this is done with signals blocked, so that a copy does not count as an
// edit. The language menu is rebuilt when the list computed by languesOffertes changes. Showing
// the page starts a refresh of the account's offer, and hiding it drops that task.
QList<MetadataLanguage> languesOffertes(const std::optional<QList<MetadataLanguage>>& annoncees)
{
    QList<MetadataLanguage> langues{MetadataLanguage::anglais, MetadataLanguage::francais};
    // English and French are offered even when nothing is announced. The others come in the order
    // of languesSupplementaires, not of the announcement, so a repeated announcement adds nothing
    // and a language outside that list is ignored.
    if (annoncees)
        for (const MetadataLanguage langue : languesSupplementaires)
            if (annoncees->contains(langue))
                langues.append(langue);
    return langues;
}

// The order matters: controls are built and filled, then connected, and the followers start last
// because they use the finished widgets.
GenerationSettings::GenerationSettings(AppSettings& settings, PVAccount& compte, QWidget* parent)
    : PageDeReglages(parent), settings(settings), compte(compte)
{
    auto* contenu = new SectionDeReglages(traduire(QStringLiteral("Contenu généré")));

    // An empty holder for the menu, which relireLesLangues creates and can later replace without
    // touching the row.
    auto* porteMenu = new QWidget;
    placeDuMenu = new QHBoxLayout(porteMenu);
    placeDuMenu->setContentsMargins(0, 0, 0, 0);
    contenu->ajouter(
        ligneDeReglage(traduire(QStringLiteral("Langue d'analyse, de traduction et d'export par défaut")), porteMenu));

    // Each field gets a reader, a writer and its bounds, here 10 to 40. The lambdas refer to the
    // AppSettings object itself, so it must outlive the page.
    motsCles_ = new NombreBorne(traduire(QStringLiteral("Mots-clés maximum")),
        {[&settings] { return settings.targetTagCount(); }, [&settings](qint64 n) { settings.setTargetTagCount(n); }},
        {10, 40});
    longueur_ = new NombreBorne(traduire(QStringLiteral("Longueur maximale de la légende")),
        {[&settings] { return settings.captionMaxChars(); }, [&settings](qint64 n) { settings.setCaptionMaxChars(n); }},
        {80, 400});
    auto* bornes = new QWidget;
    auto* pileDesBornes = new QVBoxLayout(bornes);
    pileDesBornes->setContentsMargins(0, 0, 0, 0);
    pileDesBornes->setSpacing(14);
    pileDesBornes->addWidget(motsCles_);
    pileDesBornes->addWidget(longueur_);
    contenu->ajouter(bornes);

    auto* instructions = new QWidget;
    auto* pile = new QVBoxLayout(instructions);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(4);
    pile->addWidget(nouveauLibelle(traduire(QStringLiteral("Consignes supplémentaires")), StyleDeTexte::body));
    consignes_ = new QPlainTextEdit;
    consignes_->setFont(police(StyleDeTexte::callout));
    // Tab moves on to the next control instead of typing a tab, so keyboard users can leave the
    // field.
    consignes_->setTabChangesFocus(true);
    consignes_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Filled before textChanged is connected, so loading the stored text does not write it back.
    consignes_->setPlainText(settings.extraInstructions());
    StyleDeChamp::appliquer(consignes_, 6);
    pile->addWidget(consignes_);
    pile->addWidget(texteDAide(traduire(QStringLiteral(
        "Ajoutées au prompt pour toutes les photos, 2 000 caractères au plus. Elles orientent le contenu, jamais la "
        "longueur : les plafonds ci-dessus s'appliquent toujours. Par exemple : « Toujours mentionner la saison si "
        "elle "
        "est identifiable. »"))));
    contenu->ajouter(instructions);
    ajouter(contenu);

    auto* localisation = new SectionDeReglages(traduire(QStringLiteral("Localisation")));
    auto* geo = new QWidget;
    auto* pileGeo = new QVBoxLayout(geo);
    pileGeo->setContentsMargins(0, 0, 0, 0);
    pileGeo->setSpacing(4);
    geocodage_ = new QCheckBox(traduire(QStringLiteral("Retrouver la ville à partir des coordonnées GPS")));
    pileGeo->addWidget(geocodage_);
    pileGeo->addWidget(
        texteDAide(traduire(QStringLiteral("Uniquement quand le lieu est vide. Si vous renseignez le lieu "
                                           "à l'import ou par lot, aucune conversion n'est lancée."))));
    localisation->ajouter(geo);
    ajouter(localisation);
    terminer();

    connect(consignes_, &QPlainTextEdit::textChanged, this, &GenerationSettings::surConsignes);
    connect(geocodage_, &QCheckBox::toggled, this, [this](bool coche) { this->settings.setReverseGeocode(coche); });
    // The initial text arrived before the connection, so the height has to be set once by hand.
    ajusterLaHauteurDesConsignes();

    // The menu follows the announced languages and the stored language; the switch and the
    // instructions follow their settings when another part (the account) changes them.
    suivreEnContinu(this, [this] { relireLesLangues(); });
    suivreEnContinu(this, [this] {
        const bool geo = this->settings.reverseGeocode();
        // Without it, toggled would write the value just read back into the settings.
        const QSignalBlocker silence(geocodage_);
        geocodage_->setChecked(geo);
    });
    suivreEnContinu(this, [this] {
        const QString texte = this->settings.extraInstructions();
        // After a keystroke, the setting already holds the same text. Setting it again would send
        // the cursor to the start and erase the undo history.
        if (consignes_->toPlainText() != texte) {
            const QSignalBlocker silence(consignes_);
            consignes_->setPlainText(texte);
            // The blocked signal would have led to surConsignes, which adjusts the height, so it
            // is done here.
            ajusterLaHauteurDesConsignes();
        }
    });
}

GenerationSettings::~GenerationSettings() = default;

// Runs when the offered list or the stored language changes. An unchanged list only moves the
// selection; a different one replaces the whole menu.
void GenerationSettings::relireLesLangues()
{
    const QList<MetadataLanguage> langues = languesOffertes(compte.languesAnnoncees());
    const MetadataLanguage stockee = settings.metadataLanguage();
    // What the menu shows when the stored language is not offered; showing it stores nothing.
    const QVariant montree = QVariant::fromValue(siDisponible(stockee, langues));
    // Keeping the same widget spares its keyboard focus when only the selection differs.
    if (menu != nullptr && langues == offertes) {
        menu->setSelection(montree);
        return;
    }
    offertes = langues;
    QList<std::pair<MetadataLanguage, QString>> paires;
    for (const MetadataLanguage langue : langues)
        paires.append({langue, libelle(langue)});
    // With no menu yet, delete does nothing. Otherwise destroying the old one also removes it from
    // placeDuMenu and ends its connection, so the row holds a single menu.
    delete menu;
    menu = new MenuDeroulant(montree, MenuDeroulant::choixDe(paires), false);
    menu->setAccessibleName(traduire(QStringLiteral("Langue d'analyse, de traduction et d'export par défaut")));
    // Connected once montree is in place, so a substitute chosen at construction is not stored as
    // the user's choice.
    connect(menu, &MenuDeroulant::selectionModifiee, this,
        [this](const QVariant& valeur) { settings.setMetadataLanguage(valeur.value<MetadataLanguage>()); });
    placeDuMenu->addWidget(menu);
}

// Handles each edit, typed or pasted: cuts the text to the limit, stores what is left, then fits
// the height.
void GenerationSettings::surConsignes()
{
    const QString tape = consignes_->toPlainText();
    const QString garde = premiersCaracteres(tape, longueurDesConsignes);
    if (garde.size() != tape.size()) {
        // Replacing the text would otherwise call this slot again. setPlainText also puts the
        // cursor at the start, hence the move to the end.
        const QSignalBlocker silence(consignes_);
        consignes_->setPlainText(garde);
        consignes_->moveCursor(QTextCursor::End);
    }
    settings.setExtraInstructions(garde);
    ajusterLaHauteurDesConsignes();
}

void GenerationSettings::ajusterLaHauteurDesConsignes()
{
    // At least three lines, growing with the text up to eight, then scrolling.
    const QFontMetrics mesure(consignes_->font());
    int lignes = 0;
    // Counts lines as displayed, not paragraphs: one paragraph wrapped over three lines counts for
    // 3. A block not laid out yet reports 0 lines and is raised to 1.
    for (QTextBlock bloc = consignes_->document()->begin(); bloc.isValid(); bloc = bloc.next())
        lignes += std::max(1, bloc.layout() ? bloc.layout()->lineCount() : 1);
    lignes = std::clamp(lignes, 3, 8);
    const int marges = 2 * StyleDeChamp::margeVerticale + 2 * int(consignes_->document()->documentMargin()) + 2;
    // Twelve lines with a spacing of 18 are held to 8, giving 144 plus the margins.
    consignes_->setFixedHeight(lignes * mesure.lineSpacing() + marges);
}

void GenerationSettings::showEvent(QShowEvent* evenement)
{
    PageDeReglages::showEvent(evenement);
    // A task already held, running or finished, is not started again, which makes one refresh per
    // showing. The reset in hideEvent is what allows the next one.
    if (rechargement)
        return;
    // Lets the lambda capture the account alone, without the page.
    PVAccount* cible = &compte;
    rechargement.emplace([cible](std::stop_token arret) -> QCoro::Task<void> {
        // The token is handed on so that a stop requested on the task can reach the account's
        // refresh.
        auto lecture = cible->actualiserOffre(std::move(arret));
        co_await lecture;
    });
}

void GenerationSettings::hideEvent(QHideEvent* evenement)
{
    PageDeReglages::hideEvent(evenement);
    // Dropping the task cancels it.
    rechargement.reset();
}
