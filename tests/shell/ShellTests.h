/*
 * Declares the shell library's test classes so that one executable can run them all. TestRotinas
 * covers routines that need no database. TestRotinasBanco, TestStartup and TestOrgaos each hold a
 * kova::test::Installation in a unique_ptr, which their init and cleanup slots set up and tear
 * down. QTest runs those two slots around every test function. Each slot ending in _data supplies
 * the table of rows for the test function of the same name.
 */
#pragma once
// Test classes of the shell library (one executable runs them all).
#include "Fixture.h"

#include <QObject>
#include <memory>

class TestRotinas : public QObject {
    Q_OBJECT
private slots:
    void converteValor_data();
    void converteValor();
    void formataValor_data();
    void formataValor();
    void validaTeclaValor_data();
    void validaTeclaValor();
    void simpleKeyFilters();
    void keyFilterOnLineEdit();
    void boxKeepsItsTypingWhenTheKeysComeBack_data();
    void boxKeepsItsTypingWhenTheKeysComeBack();
    void datas_data();
    void datas();
    void cpf_data();
    void cpf();
    void cnpj_data();
    void cnpj();
    void formataCpfCnpj_data();
    void formataCpfCnpj();
    void periodos();
    void linhaLogWithFixedClock();
    void combos();
    void abreDocumento();
};

// The Installation pointer gives each test function its own temporary installation, so one test's
// writes never reach the next.
class TestRotinasBanco : public QObject {
    Q_OBJECT
    std::unique_ptr<kova::test::Installation> inst;
private slots:
    void init();
    void cleanup();
    void somaReceita();
    void mostraErroShowsFailureRecord();
};

// Start-up is tested against a real installation held in inst, rebuilt by init and released by
// cleanup for each case.
class TestStartup : public QObject {
    Q_OBJECT
    std::unique_ptr<kova::test::Installation> inst;
private slots:
    void init();
    void cleanup();
    void singleBodyOpensWithoutQuestion();
    void severalBodiesAskEveryStart();
    void returnChoosesTheLastUsedBody();
    void firstRunWritesShortcutAndEndsWithoutBody();
    void missingOrBrokenDatabasesAreFatal();
    void carregaPeriodo();
    void revisionStamp_data();
    void revisionStamp();
    void revisionLoopSkipsBrokenBody();
    void lockThatCannotBeTakenSaysSo();
    void leftoversOfAKilledGenerationGo();
    void bodyInUseIsLeftAlone();
    void staleBodyLockIsTakenOver();
    void pairOfAKilledGenerationMended_data();
    void pairOfAKilledGenerationMended();
    void foreignBodyDatabaseRefusedBeforeWriting_data();
    void foreignBodyDatabaseRefusedBeforeWriting();
    void bodyLockOfAnotherMachineIsAsked();
    void programFolderOfAnotherMachineIsAsked();
    void missingBodyFolderIsNamed();
    void revisionStampLeavesABodyInUse();
    void newerRevisionIsRefused_data();
    void newerRevisionIsRefused();
    void newerRevisionInTheLogKeepsItsBytes_data();
    void newerRevisionInTheLogKeepsItsBytes();
    void exitAtLoginEndsOnceLoginPainted();
    void splashShowsTitleAndVersion();
};

// Body registration is tested through the installation in inst, reset around every test function
// like the other database-backed classes.
class TestOrgaos : public QObject {
    Q_OBJECT
    std::unique_ptr<kova::test::Installation> inst;
private slots:
    void init();
    void cleanup();
    void newBodyCreatesFolderThenRow();
    void addedBodyIsOpenedWithReturn();
    void cancelledCopyLeavesNoRow();
    void existingFolder_data();
    void existingFolder();
    void finderShowsNamesWholeInPortugueseOrder();
    void addingTwiceAndRemoving();
    void listShowsAccentsAboveCapitals();
};
