// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LigneDeDate.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Inspector/EditionsDUnePhoto.h"
#include "Views/Inspector/SuiviDeLaPhotoMontree.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/LabeledField.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Below every real date: the picker shows "—" at this day.
const QDate sansDate(100, 1, 1);

} // namespace

LigneDeDate::LigneDeDate(EditionsDUnePhoto& editions, QWidget* parent)
    : QWidget(parent), editions(editions), photo(editions.photo()), selecteur_(new QDateEdit),
      avertissement_(new VueDeSymbole(QStringLiteral("exclamationmark.triangle.fill"), police(StyleDeTexte::body),
          [](const QWidget*) { return Palette::couleur(CouleurSysteme::orange); }))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    selecteur_->setCalendarPopup(true);
    selecteur_->setMinimumDate(sansDate);
    selecteur_->setSpecialValueText(QStringLiteral("—"));
    selecteur_->setKeyboardTracking(false);
    auto* contenu = new QWidget;
    auto* ligne = new QHBoxLayout(contenu);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(selecteur_, 0, Qt::AlignVCenter);
    ligne->addWidget(avertissement_, 0, Qt::AlignVCenter);
    ligne->addStretch(1);
    champ_ = new LabeledField(QString(), contenu, std::nullopt, QString());
    auto* colonne = new QHBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(champ_);

    // A day picked in the calendar is one choice, the stored day too (it confirms an uncertain
    // date); typing commits when it ends, when it changed the day.
    connect(selecteur_->calendarWidget(), &QCalendarWidget::clicked, this, &LigneDeDate::choisir);
    connect(selecteur_->calendarWidget(), &QCalendarWidget::activated, this, &LigneDeDate::choisir);
    connect(selecteur_, &QDateEdit::editingFinished, this, [this] {
        const std::optional<QDateTime> stockee = photo->dateTaken();
        if (!stockee || stockee->date() != selecteur_->date())
            choisir(selecteur_->date());
    });

    suivreLaPhotoMontree(this, editions, photo, [this] { relire(); });
}

LigneDeDate::~LigneDeDate() = default;

bool LigneDeDate::indicationMontree() const
{
    return champ_->indication() != nullptr && !champ_->indication()->isHidden();
}

void LigneDeDate::choisir(const QDate& jour)
{
    if (!jour.isValid() || jour == sansDate || photo != editions.photo())
        return;
    const std::optional<QDateTime> stockee = photo->dateTaken();
    // The time of day of the stored moment is kept; a photo without one gets midnight.
    QDateTime moment = stockee ? *stockee : QDateTime(jour, QTime(0, 0));
    moment.setDate(jour);
    editions.changerDate(moment);
}

void LigneDeDate::relire()
{
    const LangueInterface langue = editions.settings().langueInterface();
    const QLocale locale(Langues::nomDeLocale(langue));
    selecteur_->setLocale(locale);
    selecteur_->calendarWidget()->setLocale(locale);
    selecteur_->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat).contains(QStringLiteral("yyyy"))
            ? locale.dateFormat(QLocale::ShortFormat)
            : locale.dateFormat(QLocale::ShortFormat).replace(QStringLiteral("yy"), QStringLiteral("yyyy")));
    champ_->titre()->setText(traduire(QStringLiteral("Date de prise de vue")));
    const bool incertaine = photo->dateIsUncertain();
    const std::optional<QDateTime> date = photo->dateTaken();
    {
        // The calendar's selection moves the picker: neither may announce these.
        const QSignalBlocker bloqueur(selecteur_);
        const QSignalBlocker bloqueurDuCalendrier(selecteur_->calendarWidget());
        selecteur_->calendarWidget()->setSelectedDate(date ? date->date() : QDate::currentDate());
        selecteur_->setDate(date ? date->date() : sansDate);
    }
    avertissement_->setVisible(incertaine);
    avertissement_->setToolTip(traduire(QStringLiteral("Date déduite du fichier, pas de l'appareil")));
    if (QLabel* indication = champ_->indication()) {
        indication->setText(traduire(QStringLiteral("Aucune date EXIF : date du fichier, à vérifier.")));
        indication->setVisible(incertaine);
    }
}
