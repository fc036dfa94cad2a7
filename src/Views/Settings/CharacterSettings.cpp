// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/CharacterSettings.h"

#include "Metadata/FormationDuTexte.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "platform/Observation/SuiviContinu.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

// Keeps the form for the character rules and a sample text in step with the application's
// settings. The controls hold no rules of their own: an edit is stored in AppSettings, then relire
// reads the rules back through sanitizeRules and puts them in the controls and the result line.
// The sample field and the feed set by suivreEnContinu lead to the same relire, so one path
// refreshes everything. Since relire touches the controls, the sample and the result, these must
// all exist before the feed is set.
QString apercuDesCaracteres(const QString& echantillon, const ReglesDeTexte& regles)
{
    const QString resultat = preparerTexte(echantillon, regles);
    return resultat.isEmpty() ? QStringLiteral("\u2014") : resultat;
}

// Both sentences are translated into the language given, not the current one, so the text depends
// on the argument alone.
QString piedDesRegles(LangueInterface langue)
{
    const QString premiere = traduireEn(langue, QStringLiteral("Les noms de fichiers ne changent pas."));
    const QString seconde = traduireEn(langue,
        QStringLiteral("Un texte chinois reste dans la bibliothèque, mais la règle ASCII ne le montre pas et ne "
                       "l'écrit pas dans les fichiers."));
    return premiere + (langue == LangueInterface::chinois ? QString() : QStringLiteral(" ")) + seconde;
}

CharacterSettings::CharacterSettings(AppSettings& settings, QWidget* parent)
    : PageDeReglages(parent), settings(settings)
{
    regles = new SectionDeReglages(traduire(QStringLiteral("Règles")));
    ascii_ = new QCheckBox(
        traduire(QStringLiteral("Retirer les accents et les caractères spéciaux (é → e, €, °, ×…), code ASCII")));
    regles->ajouter(ascii_);
    aRetirer_ = new QLineEdit;
    aRetirer_->setPlaceholderText(QStringLiteral("#@$%"));
    aRetirer_->setAccessibleName(traduire(QStringLiteral("Caractères à retirer en plus")));
    StyleDeChamp::appliquer(aRetirer_, 6);
    aRetirer_->setFixedWidth(180);
    regles->ajouter(ligneDeReglage(traduire(QStringLiteral("Caractères à retirer en plus")), aRetirer_));
    majuscules_ = new QCheckBox(traduire(QStringLiteral("Écrire les métadonnées en majuscules")));
    regles->ajouter(majuscules_);
    regles->setPied(piedDesRegles(langueCourante()));
    ajouter(regles);

    auto* apercu = new SectionDeReglages(traduire(QStringLiteral("Aperçu")));
    echantillon_ = new QLineEdit(traduire(QStringLiteral("Château d'Èze — «vue» sur la Côte d'Azur, 25°C")));
    echantillon_->setAccessibleName(traduire(QStringLiteral("Texte d'essai")));
    StyleDeChamp::appliquer(echantillon_, 6);
    echantillon_->setFixedWidth(360);
    // A line edit leaves its cursor after the text it is given; back at 0, a sample wider than the
    // field shows its beginning.
    echantillon_->setCursorPosition(0);
    apercu->ajouter(ligneDeReglage(traduire(QStringLiteral("Texte d'essai")), echantillon_));
    resultat_ = new QLabel;
    // The sample is free typing: without this, a text holding tags could be taken for rich text
    // and its markup would vanish from the result.
    resultat_->setTextFormat(Qt::PlainText);
    resultat_->setWordWrap(true);
    resultat_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixe.setPointSizeF(police(StyleDeTexte::callout).pointSizeF());
    resultat_->setFont(fixe);
    resultat_->setFixedWidth(360);
    apercu->ajouter(ligneDeReglage(traduire(QStringLiteral("Résultat")), resultat_));
    ajouter(apercu);
    terminer();

    // Each rule is stored at once and the result shown again with it, before the change feeds
    // deliver.
    connect(ascii_, &QCheckBox::toggled, this, [this](bool coche) {
        // The constructor's parameter has the member's name and is not captured, hence the
        // explicit this.
        this->settings.setAsciiOnly(coche);
        relire();
    });
    connect(majuscules_, &QCheckBox::toggled, this, [this](bool coche) {
        this->settings.setUppercaseMetadata(coche);
        relire();
    });
    // textEdited fires for the user's typing only, so the setText in relire does not store the
    // rule again.
    connect(aRetirer_, &QLineEdit::textEdited, this, [this](const QString& texte) {
        this->settings.setForbiddenCharacters(texte);
        relire();
    });
    connect(echantillon_, &QLineEdit::textChanged, this, [this] { relire(); });
    // The controls and the result follow the rules, whoever changes them.
    suivreEnContinu(this, [this] { relire(); });
}

QLabel* CharacterSettings::pied() const
{
    return regles->pied();
}

void CharacterSettings::relire()
{
    const ReglesDeTexte r = settings.sanitizeRules();
    {
        // setChecked emits toggled on a change, which would store the rule again and re-enter
        // relire.
        const QSignalBlocker a(ascii_);
        const QSignalBlocker m(majuscules_);
        ascii_->setChecked(r.asciiOnly);
        majuscules_->setChecked(r.uppercaseMetadata);
    }
    // Setting even the same text would send the cursor to the end, in the middle of the user's
    // typing.
    if (aRetirer_->text() != r.forbiddenCharacters)
        aRetirer_->setText(r.forbiddenCharacters);
    resultat_->setText(apercuDesCaracteres(echantillon_->text(), r));
}
