/* =====================================================================
   schema.sql -- the tables, view and procedure that the sales-module
   reports read (Firebird 3, dialect 3, database character set UTF8).

   Load it into an empty database, demo.sql then fills it.  The reports
   only read: there are no generators, triggers or foreign keys, and every
   key value comes from the data.  The join keys are the primary keys
   below and are described in README.md together with every coded value.

   Conventions
   - Identifiers are unquoted, so PessoaFinanceiro and PESSOAFINANCEIRO
     name the same table.
   - The company (office) is CODIGOESCRIT and is part of the key of most
     tables.  The office is also stored as a person: its PESSOAFINANCEIRO
     row has CODIGOPESSOAFIN = CODIGOESCRIT (name, CNPJ, default address
     and phones of the office are read through that person).
   - Codes INTEGER (small code sets SMALLINT), money NUMERIC(15,2), rates
     and percentages NUMERIC(15,4), currency quotations NUMERIC(15,6),
     areas NUMERIC(15,4), business dates DATE, yes/no SMALLINT 1/0.
   - Texts are VARCHAR, also the observations: some reports concatenate
     them or list them under SELECT DISTINCT, which a BLOB would defeat.
   - PESSOAFINANCEIRO has no CODIGOESCRIT column: the buyers query of the
     installment receipt
     query names CODIGOESCRIT unqualified next to it.
   ===================================================================== */

/* ------------------------------------------------------------------
   Persons, office, addresses
   ------------------------------------------------------------------ */

/* Every person: buyers, owners, sellers, listing agents, brokers,
   guarantors, interested persons, notary offices and the office itself. */
CREATE TABLE PESSOAFINANCEIRO (
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  NOME                 VARCHAR(100),
  APELIDO              VARCHAR(100),
  TIPOINSCFEDERAL      SMALLINT,          /* 1 individual (CPF), 2 company (CNPJ) */
  INSCFEDERAL          VARCHAR(20),       /* CPF or CNPJ, formatted as printed */
  CONSTRAINT PK_PESSOAFINANCEIRO PRIMARY KEY (CODIGOPESSOAFIN)
);

/* The office. CODIGOESCRIT is also the person code of the office. */
CREATE TABLE ESCRITORIO (
  CODIGOESCRIT           INTEGER NOT NULL,
  LOGO                   BLOB SUB_TYPE BINARY, /* PNG image printed on receipts */
  CODIGORESPPESSOAJURRFB INTEGER,              /* person code of the legal representative */
  CRECI                  VARCHAR(20),          /* real-estate council registration */
  CONSTRAINT PK_ESCRITORIO PRIMARY KEY (CODIGOESCRIT)
);

CREATE TABLE NACIONALIDADE (
  CODIGONACIONALIDADE  INTEGER NOT NULL,
  DSNACIONALIDADE      VARCHAR(60),
  CONSTRAINT PK_NACIONALIDADE PRIMARY KEY (CODIGONACIONALIDADE)
);

CREATE TABLE PROFISSAO (
  CODIGOPROFISSAO      INTEGER NOT NULL,
  DSPROFISSAO          VARCHAR(60),
  CONSTRAINT PK_PROFISSAO PRIMARY KEY (CODIGOPROFISSAO)
);

/* Details of individuals, one row per person (the contract reads them
   with singleton sub-selects). */
CREATE TABLE PESSOAFISICA (
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  CODIGONACIONALIDADE  INTEGER,
  CODIGOPROFISSAO      INTEGER,
  ESTADOCIVIL          SMALLINT,          /* 0..5, see README */
  CONSTRAINT PK_PESSOAFISICA PRIMARY KEY (CODIGOPESSOAFIN)
);

/* Relations between persons.  A person has at most one spouse
   (TIPORELACIONAMENTO 0): the contract reads the regime with a singleton
   sub-select and would fail on a second one. */
CREATE TABLE PESSOARELACAO (
  CODIGOPESSOAFIN         INTEGER NOT NULL,
  CODIGOPESSOARELACIONADA INTEGER NOT NULL,
  TIPORELACIONAMENTO      SMALLINT NOT NULL, /* 0 spouse */
  CODIGOREGIMEUNIAO       SMALLINT,          /* marriage regime, see README */
  CONSTRAINT PK_PESSOARELACAO PRIMARY KEY (CODIGOPESSOAFIN, TIPORELACIONAMENTO, CODIGOPESSOARELACIONADA)
);

/* Groups a person belongs to. Group 14 carries the accounting
   account of the person, printed after the payer on installment receipts. */
CREATE TABLE PESSOAGRUPO (
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  TIPOGRUPOPESSOA      SMALLINT NOT NULL,
  CONTACTB             VARCHAR(30),
  CONSTRAINT PK_PESSOAGRUPO PRIMARY KEY (CODIGOPESSOAFIN, TIPOGRUPOPESSOA)
);

/* Phones (TIPOCONTATO 0..4) and e-mails (7..9) of a person. Reports take
   the first one of a kind. */
CREATE TABLE PESSOACONTATO (
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  SEQCONTATO           INTEGER NOT NULL,
  TIPOCONTATO          SMALLINT,
  VALOR                VARCHAR(100),      /* phone digits or e-mail address */
  CONSTRAINT PK_PESSOACONTATO PRIMARY KEY (CODIGOPESSOAFIN, SEQCONTATO)
);

CREATE TABLE ESTADO (
  SIGLAESTADO          CHAR(2) NOT NULL,
  NOMEESTADO           VARCHAR(40),
  CONSTRAINT PK_ESTADO PRIMARY KEY (SIGLAESTADO)
);

CREATE TABLE MUNICIPIO (
  CODIGOMUNICIPIO      INTEGER NOT NULL,
  NOMEMUNIC            VARCHAR(60),
  SIGLAESTADO          CHAR(2),
  CONSTRAINT PK_MUNICIPIO PRIMARY KEY (CODIGOMUNICIPIO)
);

/* Street types: Rua, Avenida, Alameda... */
CREATE TABLE TIPOLOGRADORO (
  CODIGOTIPOLOGRADORO  INTEGER NOT NULL,
  DSTIPOLOGRADORO      VARCHAR(30),
  CONSTRAINT PK_TIPOLOGRADORO PRIMARY KEY (CODIGOTIPOLOGRADORO)
);

CREATE TABLE LOGRADORO (
  CODIGOLOGRADORO      INTEGER NOT NULL,
  NOMELOGRADORO        VARCHAR(100),
  CONSTRAINT PK_LOGRADORO PRIMARY KEY (CODIGOLOGRADORO)
);

CREATE TABLE BAIRRO (
  CODIGOBAIRRO         INTEGER NOT NULL,
  NOMEBAIRRO           VARCHAR(60),
  CONSTRAINT PK_BAIRRO PRIMARY KEY (CODIGOBAIRRO)
);

/* A street address without house number. The number and the own
   complement live with whoever uses it (IMOVEL, PESSOAENDERECO). */
CREATE TABLE ENDERECO (
  CODIGOENDERECO       INTEGER NOT NULL,
  CODIGOTIPOLOGRADORO  INTEGER,
  CODIGOLOGRADORO      INTEGER,
  CODIGOMUNICIPIO      INTEGER,
  CODIGOBAIRRO         INTEGER,
  COMPLEMENTO          VARCHAR(60),       /* e.g. the building, "Ed. Aurora" */
  CEP                  VARCHAR(9),        /* "80010-000" */
  CONSTRAINT PK_ENDERECO PRIMARY KEY (CODIGOENDERECO)
);

/* Addresses of a person. PADRAO = 1 marks the one default address.  The
   office, every buyer and every guarantor need one: several documents
   join it without an outer join. */
CREATE TABLE PESSOAENDERECO (
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  CODIGOENDERECO       INTEGER NOT NULL,
  NRENDERECO           VARCHAR(10),
  COMPLEMENTO          VARCHAR(60),
  PADRAO               SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_PESSOAENDERECO PRIMARY KEY (CODIGOPESSOAFIN, CODIGOENDERECO)
);

/* The flattened address every report prints.
   ENDERECO1 = street type and name ("Rua XV de Novembro"),
   ENDERECO2 = district, city and state ("Centro - Curitiba/PR").
   A missing part takes its separator with it, and a line with no part at
   all is null, as is every column where a report outer-joins a property
   that has no address. */
CREATE VIEW VENDERECO (CODIGOENDERECO, DSTIPOLOGRADORO, NOMELOGRADORO,
                       COMPLEMENTO, NOMEBAIRRO, CEP, NOMEMUNICIPIO,
                       SIGLAESTADO, ENDERECO1, ENDERECO2) AS
SELECT E.CODIGOENDERECO,
       TL.DSTIPOLOGRADORO,
       LO.NOMELOGRADORO,
       E.COMPLEMENTO,
       BA.NOMEBAIRRO,
       E.CEP,
       MU.NOMEMUNIC,
       MU.SIGLAESTADO,
       CAST(NULLIF(TRIM(COALESCE(TL.DSTIPOLOGRADORO, '') || ' ' || COALESCE(LO.NOMELOGRADORO, '')), '') AS VARCHAR(140)),
       CAST(NULLIF(TRIM(COALESCE(BA.NOMEBAIRRO, '')
                        || IIF(BA.NOMEBAIRRO > '' AND (MU.NOMEMUNIC > '' OR MU.SIGLAESTADO > ''), ' - ', '')
                        || COALESCE(MU.NOMEMUNIC, '')
                        || IIF(MU.NOMEMUNIC > '' AND MU.SIGLAESTADO > '', '/', '')
                        || COALESCE(MU.SIGLAESTADO, '')), '') AS VARCHAR(140))
  FROM ENDERECO E
  LEFT JOIN TIPOLOGRADORO TL ON TL.CODIGOTIPOLOGRADORO = E.CODIGOTIPOLOGRADORO
  LEFT JOIN LOGRADORO LO ON LO.CODIGOLOGRADORO = E.CODIGOLOGRADORO
  LEFT JOIN BAIRRO BA ON BA.CODIGOBAIRRO = E.CODIGOBAIRRO
  LEFT JOIN MUNICIPIO MU ON MU.CODIGOMUNICIPIO = E.CODIGOMUNICIPIO;

/* Users of the application, such as the user handling a negotiation. */
CREATE TABLE USUARIO (
  CODIGOUSUARIO        INTEGER NOT NULL,
  NOMEUSUARIO          VARCHAR(60),
  CONSTRAINT PK_USUARIO PRIMARY KEY (CODIGOUSUARIO)
);

/* ------------------------------------------------------------------
   Properties and developments
   ------------------------------------------------------------------ */

/* Property types: Apartamento, Casa, Sala Comercial, Terreno... */
CREATE TABLE TPIMOVEL (
  CODIGOTPIMOVEL       INTEGER NOT NULL,
  DSTPIMOVEL           VARCHAR(50),
  CONSTRAINT PK_TPIMOVEL PRIMARY KEY (CODIGOTPIMOVEL)
);

CREATE TABLE EMPREENDIMENTO (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOEMPREEND       INTEGER NOT NULL,
  NOMEEMPRE            VARCHAR(100),
  ADESAORET            SMALLINT,          /* 1 adopted the special taxation regime (RET), 0 not */
  CONSTRAINT PK_EMPREENDIMENTO PRIMARY KEY (CODIGOESCRIT, CODIGOEMPREEND)
);

/* Structure of a development: the row with CLASSIFESTRUTURA '1' and no
   unit carries the total areas of the development, the other rows describe a
   block or a unit (CODIGOIMOVEL) of it. */
CREATE TABLE EMPREENDIMENTOESTRUTURA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOEMPREEND       INTEGER NOT NULL,
  CODIGOESTRUTURA      INTEGER NOT NULL,
  CODIGOIMOVEL         INTEGER,
  DESCRESTRUTURA       VARCHAR(60),
  CLASSIFESTRUTURA     VARCHAR(5),        /* '1' development, '2' block, '3' unit */
  TOTALMQUADRADO       NUMERIC(15,4),
  TOTALMQUADRADOUTIL   NUMERIC(15,4),
  CONSTRAINT PK_EMPREENDIMENTOESTRUTURA PRIMARY KEY (CODIGOESCRIT, CODIGOEMPREEND, CODIGOESTRUTURA)
);

/* Properties of an office.  Units of a development carry its code and a
   structure description ("Bloco A - Apto 101"). */
CREATE TABLE IMOVEL (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOIMOVEL         INTEGER NOT NULL,
  CODIGOTPIMOVEL       INTEGER,           /* needed: several reports join TPIMOVEL inner */
  CODIGOENDERECO       INTEGER,           /* needed: several reports join VENDERECO inner */
  NRENDERECO           VARCHAR(10),
  COMPLEMENTO          VARCHAR(60),
  DESCRESTRUTURA       VARCHAR(60),
  CODIGOEMPREEND       INTEGER,           /* null: not in a development */
  NEGOCIACAO           SMALLINT,          /* 0 sale, 1 rental, 2 both */
  CONSTRAINT PK_IMOVEL PRIMARY KEY (CODIGOESCRIT, CODIGOIMOVEL)
);

/* Persons linked to a property. TIPOVINCULO 1 = owner, RESPONSAVEL 1 =
   the owner who answers for the property (one per property, or the
   reports print a property once per responsible owner). */
CREATE TABLE IMOVELPESSOA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOIMOVEL         INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  TIPOVINCULO          SMALLINT NOT NULL,
  RESPONSAVEL          SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_IMOVELPESSOA PRIMARY KEY (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO)
);

/* Registry data of a property.  REGNOMECARTORIO is the person code of
   the notary (registry) office, joined to PESSOAFINANCEIRO. */
CREATE TABLE IMOVELDOC (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOIMOVEL         INTEGER NOT NULL,
  REGLIVRO             VARCHAR(20),
  REGFOLHA             VARCHAR(20),
  REGMATRICULA         VARCHAR(30),
  REGNOMECARTORIO      INTEGER,
  IPTUCODIGO           VARCHAR(30),       /* municipal property-tax registration */
  CONSTRAINT PK_IMOVELDOC PRIMARY KEY (CODIGOESCRIT, CODIGOIMOVEL)
);

CREATE TABLE IMOVELAREA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOIMOVEL         INTEGER NOT NULL,
  TOTALMCONSTRUIDO     NUMERIC(15,4),     /* m² */
  TOTALMQUADRADO       NUMERIC(15,4),
  TOTALMUTIL           NUMERIC(15,4),
  CONSTRAINT PK_IMOVELAREA PRIMARY KEY (CODIGOESCRIT, CODIGOIMOVEL)
);

/* Municipal property tax (IPTU) of a property per year. */
CREATE TABLE IMOVELIPTU (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOIMOVEL         INTEGER NOT NULL,
  ANOIPTU              SMALLINT NOT NULL,
  VALORIPTU            NUMERIC(15,2),
  CONSTRAINT PK_IMOVELIPTU PRIMARY KEY (CODIGOESCRIT, CODIGOIMOVEL, ANOIPTU)
);

/* PIS/COFINS rates of a property, valid from DATAINIPISCOFINS on. The
   installment-taxes report uses kind 0. */
CREATE TABLE IMOVELPISCOFINS (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOIMOVEL         INTEGER NOT NULL,
  TIPOCTSPISCOFINS     SMALLINT NOT NULL,
  DATAINIPISCOFINS     DATE NOT NULL,
  ALIQPIS              NUMERIC(15,4),     /* percent, e.g. 0.6500 */
  ALIQCOFINS           NUMERIC(15,4),     /* percent, e.g. 3.0000 */
  CONSTRAINT PK_IMOVELPISCOFINS PRIMARY KEY (CODIGOESCRIT, CODIGOIMOVEL, TIPOCTSPISCOFINS, DATAINIPISCOFINS)
);

/* ------------------------------------------------------------------
   Currencies and options
   ------------------------------------------------------------------ */

/* Currencies.  Row 0 means "no foreign currency" and must exist: the
   reports join this table inner on the currency code of the sale. */
CREATE TABLE FPRMOEDA (
  CODIGOMOEDA          INTEGER NOT NULL,
  NOMEMOEDA            VARCHAR(30),
  NOMESINGULAR         VARCHAR(30),
  NOMEPLURAL           VARCHAR(30),
  NUMERODECIMAL        SMALLINT,
  CONSTRAINT PK_FPRMOEDA PRIMARY KEY (CODIGOMOEDA)
);

/* Daily quotation of a currency in reais (one per day). */
CREATE TABLE FPRCOTACAO (
  CODIGOMOEDA          INTEGER NOT NULL,
  DATACOTACAO          DATE NOT NULL,
  VALORCOTACAO         NUMERIC(15,6),
  CONSTRAINT PK_FPRCOTACAO PRIMARY KEY (CODIGOMOEDA, DATACOTACAO)
);

/* System options, one row. */
CREATE TABLE OPCAOSISTEMA (
  CODIGOOPCAO          SMALLINT DEFAULT 1 NOT NULL,
  VENPARCELATAXAJURO   NUMERIC(15,4),       /* default late interest, percent a month */
  VENPARCELATAXAMULTA  NUMERIC(15,4),       /* default fine, percent */
  VALORDESCONTOEFD     SMALLINT DEFAULT 0,  /* 1: discounts reduce taxable revenue */
  VALORMULTAEFD        SMALLINT DEFAULT 0,  /* 1: fines are taxable revenue */
  VALORJUROEFD         SMALLINT DEFAULT 0,  /* 1: late interest is taxable revenue */
  VALORACRESCIMOEFD    SMALLINT DEFAULT 0,  /* 1: contractual increases are taxable revenue */
  CONSTRAINT PK_OPCAOSISTEMA PRIMARY KEY (CODIGOOPCAO)
);

/* ------------------------------------------------------------------
   Sales
   ------------------------------------------------------------------ */

CREATE TABLE VENDA (
  CODIGOESCRIT               INTEGER NOT NULL,
  CODIGOVENDA                INTEGER NOT NULL,
  DATAVENDA                  DATE,
  DATACANCELAMENTO           DATE,          /* null: active sale */
  TIPOVENDA                  SMALLINT,      /* see README */
  TIPOOPERACAOIMOBILIARIO    SMALLINT,      /* see README */
  NUMEROCONTRATO             VARCHAR(20),
  VALORTOTALVENDA            NUMERIC(15,2),
  VALORTOTALVENDARECALCULADO NUMERIC(15,2), /* used instead of the total when > 0 */
  VALORTOTALCOMISSAO         NUMERIC(15,2),
  CONVERTERMOEDA             SMALLINT DEFAULT 0 NOT NULL, /* 1: shown in the currency of the sale */
  CODIGOMOEDA                INTEGER DEFAULT 0 NOT NULL,  /* 0: reais */
  VALORCOTACAO               NUMERIC(15,6),               /* reais per unit of that currency */
  CONSTRAINT PK_VENDA PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA)
);

/* Properties of a sale with their value within it (the sale total is the
   sum) and their deferred cost. */
CREATE TABLE VENDAIMOVEL (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOIMOVEL         INTEGER NOT NULL,
  VALORVENDA           NUMERIC(15,2),
  VALORCUSTODIFERIDO   NUMERIC(15,2),
  CONSTRAINT PK_VENDAIMOVEL PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL)
);

CREATE TABLE VENDACOMPRADOR (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  PARTICIPACAO         NUMERIC(15,4),     /* share in percent */
  VALOR                NUMERIC(15,2),
  CONSTRAINT PK_VENDACOMPRADOR PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN)
);

/* Sellers (the owners who sell). RESPONSAVEL 1 marks the responsible one. */
CREATE TABLE VENDAVENDEDOR (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  PARTICIPACAO         NUMERIC(15,4),     /* share in percent */
  VALOR                NUMERIC(15,2),
  RESPONSAVEL          SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_VENDAVENDEDOR PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN)
);

/* Guarantors of a sale. */
CREATE TABLE VENDAFIADOR (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  CONSTRAINT PK_VENDAFIADOR PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN)
);

/* Deeds of a sold property: 0 the purchase deed, 1 its registration. */
CREATE TABLE VENDAESCRITURA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOIMOVEL         INTEGER NOT NULL,
  TIPOESCRITURA        SMALLINT NOT NULL,
  OFICIO               VARCHAR(60),       /* notary office, "2º Tabelionato" */
  LIVRO                VARCHAR(20),
  FOLHA                VARCHAR(20),
  DATA                 DATE,              /* null: not done yet */
  CONSTRAINT PK_VENDAESCRITURA PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, TIPOESCRITURA)
);

/* ------------------------------------------------------------------
   Installments receivable (buyer to office)
   ------------------------------------------------------------------ */

/* The installment plan of a sale. */
CREATE TABLE VENDAPARCELARECEBERCAB (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER,           /* paying person, null when not given */
  QTDPARCELA           SMALLINT,          /* regular installments of the plan */
  QTDREFORCO           SMALLINT,          /* balloons of the plan */
  OBSERVENTRADA        VARCHAR(500),      /* down-payment observation */
  TIPOPARCELAMENTO     SMALLINT,          /* 0 own financing, 1 bank financing */
  CONSTRAINT PK_VENDAPARCELARECEBERCAB PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA)
);

/* One generated series of the plan: the installments of one kind
   (TIPOPARCELA = VENDAPARCELARECEBER.TIPOPROCESSO) generated together
   (SEQPARCELA = VENDAPARCELARECEBER.SEQPARCELA).  SEQNEGOCIACAO is null on
   the original plan and numbers the renegotiation otherwise (never 0).
   The five per-kind counts repeat QTDPARCELA under the name that the join
   of each kind reads, and only the one of the kind of the series is filled. */
CREATE TABLE VENDAPARCELARECEBERCABGERAR (
  CODIGOESCRIT          INTEGER NOT NULL,
  CODIGOVENDA           INTEGER NOT NULL,
  TIPOPARCELA           SMALLINT NOT NULL,
  SEQPARCELA            INTEGER NOT NULL,
  SEQNEGOCIACAO         INTEGER,
  QTDPARCELA            SMALLINT,
  ENTRADAQTDPARCELAS    SMALLINT,
  REFORCOQTDPARCELAS    SMALLINT,
  PARCQTDPARCELAS       SMALLINT,
  CHAVEQTDPARCELAS      SMALLINT,
  FINANCQTDPARCELAS     SMALLINT,
  VALORPARCELAR         NUMERIC(15,2),     /* amount of each installment of the series */
  PRIMEIROVENCIMENTO    DATE,
  OBSERVPARCELA         VARCHAR(500),
  TIPOACRESCIMO         SMALLINT,          /* 0 simple interest, 1 compound */
  JUROSACRESCIMO        NUMERIC(15,4),     /* late interest, percent a month */
  MULTAACRESCIMO        NUMERIC(15,4),     /* fine, percent */
  CODIGOMOEDAPARCELA    INTEGER DEFAULT 0 NOT NULL, /* 0: reais */
  VALORCOTACAOMOEDAPARC NUMERIC(15,6),
  CONSTRAINT PK_VENDAPARCELARECEBERCABGERAR PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA)
);

/* One installment receivable. */
CREATE TABLE VENDAPARCELARECEBER (
  CODIGOESCRIT          INTEGER NOT NULL,
  CODIGOVENDA           INTEGER NOT NULL,
  CODIGOPARCELA         INTEGER NOT NULL,  /* 1..n within the sale */
  SEQPARCELA            INTEGER,
  TIPOPROCESSO          SMALLINT,          /* installment kind, see README */
  NUMEROPROCESSO        INTEGER,           /* number within its series */
  SITUACAO              SMALLINT,          /* document status, see README */
  DATAVENCIMENTO        DATE,
  VALOR                 NUMERIC(15,2),
  VALORCOTACAOMOEDA     NUMERIC(15,6),     /* quotation when generated (foreign currency) */
  CODIGONOTAPROMISSORIA INTEGER,
  CONSTRAINT PK_VENDAPARCELARECEBER PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA)
);

/* Settlements of an installment.  The amounts are never null: receipts
   add them up in SQL without COALESCE. */
CREATE TABLE VENDAPARCELARECEBERBAIXA (
  CODIGOESCRIT             INTEGER NOT NULL,
  CODIGOVENDA              INTEGER NOT NULL,
  CODIGOPARCELA            INTEGER NOT NULL,
  CODIGOBAIXA              INTEGER NOT NULL,
  DATABAIXA                DATE,
  VALORBAIXA               NUMERIC(15,2) DEFAULT 0 NOT NULL, /* principal settled */
  VALORDESCONTO            NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORJURO                NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORMULTA               NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORACRESCIMOCONTRATUAL NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORVARIACAOMOEDA       NUMERIC(15,2) DEFAULT 0 NOT NULL, /* may be negative */
  ALIQRET                  NUMERIC(15,4),                    /* RET rate, percent */
  CONSTRAINT PK_VENDAPARCELARECEBERBAIXA PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA)
);

/* Receipt number of an installment settlement. One receipt may group
   several settlements. */
CREATE TABLE RECIBORECEBPARCELABAIXA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOPARCELA        INTEGER NOT NULL,
  CODIGOBAIXA          INTEGER NOT NULL,
  NUMERORECIBO         INTEGER NOT NULL,
  CONSTRAINT PK_RECIBORECEBPARCELABAIXA PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA)
);

/* Promissory notes, for sale installments or for accounts receivable. */
CREATE TABLE NOTAPROMISSORIA (
  CODIGOESCRIT          INTEGER NOT NULL,
  CODIGONOTAPROMISSORIA INTEGER NOT NULL,
  NUMERONOTAPROMISSORIA INTEGER,
  DATAVENCIMENTO        DATE,
  VALORPROMISSORIA      NUMERIC(15,2),
  CODIGOPESSOAFIN       INTEGER,           /* debtor */
  CONSTRAINT PK_NOTAPROMISSORIA PRIMARY KEY (CODIGOESCRIT, CODIGONOTAPROMISSORIA)
);

/* ------------------------------------------------------------------
   Transfers to owners
   ------------------------------------------------------------------ */

/* The part of a buyer installment the office owes to an owner. */
CREATE TABLE VENDAPARCELAREPASSE (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOPARCELA        INTEGER NOT NULL,  /* = VENDAPARCELARECEBER.CODIGOPARCELA */
  CODIGOPESSOAFIN      INTEGER NOT NULL,  /* owner */
  VALORREPASSE         NUMERIC(15,2),
  DATAVENCIMENTO       DATE,
  DATAEMISSAO          DATE,
  SITUACAODOC          SMALLINT,          /* document status */
  CONSTRAINT PK_VENDAPARCELAREPASSE PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN)
);

CREATE TABLE VENDAPARCELAREPASSEBAIXA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOPARCELA        INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  CODIGOBAIXA          INTEGER NOT NULL,
  DATABAIXA            DATE,
  VALORBAIXA           NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORJURO            NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORMULTA           NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORDESCONTO        NUMERIC(15,2) DEFAULT 0 NOT NULL,
  CONSTRAINT PK_VENDAPARCELAREPASSEBAIXA PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA)
);

CREATE TABLE RECIBOPAGAMENTOREPASSEBAIXA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOPARCELA        INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  CODIGOBAIXA          INTEGER NOT NULL,
  NUMERORECIBO         INTEGER NOT NULL,
  CONSTRAINT PK_RECIBOPAGAMENTOREPASSEBAIXA PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA)
);

/* ------------------------------------------------------------------
   Commissions payable (office to listing agent and broker)
   ------------------------------------------------------------------ */

CREATE TABLE VENDACOMISSAOPAGAR (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOCOMISSAOPAG    INTEGER NOT NULL,  /* installment 1..n */
  CODIGOPESSOAFIN      INTEGER,           /* listing agent */
  CODIGOCORRETOR       INTEGER,           /* broker, null or 0 when none */
  SITUACAODOC          SMALLINT,
  DATAEMISSAO          DATE,
  DATAVENCIMENTO       DATE,
  VALORCOMISSAO        NUMERIC(15,2),
  CONSTRAINT PK_VENDACOMISSAOPAGAR PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG)
);

CREATE TABLE VENDACOMISSAOPAGARBAIXA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOCOMISSAOPAG    INTEGER NOT NULL,
  CODIGOBAIXA          INTEGER NOT NULL,
  DATABAIXA            DATE,
  VALORBAIXA           NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORJURO            NUMERIC(15,2) DEFAULT 0,
  VALORMULTA           NUMERIC(15,2) DEFAULT 0,
  VALORDESCONTO        NUMERIC(15,2) DEFAULT 0,
  OBSERVBAIXA          VARCHAR(500),
  CONSTRAINT PK_VENDACOMISSAOPAGARBAIXA PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA)
);

CREATE TABLE RECIBOPAGAMENTOCOMISSAOBAIXA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOCOMISSAOPAG    INTEGER NOT NULL,
  CODIGOBAIXA          INTEGER NOT NULL,
  NUMERORECIBO         INTEGER NOT NULL,
  CONSTRAINT PK_RECIBOPAGAMENTOCOMISSAOBAIXA PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA)
);

/* ------------------------------------------------------------------
   Commissions receivable (paying party to office)
   ------------------------------------------------------------------ */

CREATE TABLE VENDACOMISSAORECEBERCAB (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER,           /* who pays the commission (usually the seller) */
  QTDPARCELA           SMALLINT,
  CONSTRAINT PK_VENDACOMISSAORECEBERCAB PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA)
);

CREATE TABLE VENDACOMISSAORECEBER (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOCOMISSAOREC    INTEGER NOT NULL,
  SITUACAODOC          SMALLINT,
  DATAEMISSAO          DATE,
  DATAVENCIMENTO       DATE,
  VALOR                NUMERIC(15,2),
  CONSTRAINT PK_VENDACOMISSAORECEBER PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC)
);

CREATE TABLE VENDACOMISSAORECEBERBAIXA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOCOMISSAOREC    INTEGER NOT NULL,
  CODIGOBAIXA          INTEGER NOT NULL,
  DATABAIXA            DATE,
  VALORBAIXA           NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORJURO            NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORMULTA           NUMERIC(15,2) DEFAULT 0 NOT NULL,
  VALORDESCONTO        NUMERIC(15,2) DEFAULT 0 NOT NULL,
  CONSTRAINT PK_VENDACOMISSAORECEBERBAIXA PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA)
);

CREATE TABLE RECIBORECEBTOCOMISSAOBAIXA (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGOVENDA          INTEGER NOT NULL,
  CODIGOCOMISSAOREC    INTEGER NOT NULL,
  CODIGOBAIXA          INTEGER NOT NULL,
  NUMERORECIBO         INTEGER NOT NULL,
  CONSTRAINT PK_RECIBORECEBTOCOMISSAOBAIXA PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA)
);

/* ------------------------------------------------------------------
   Accounts receivable of the financial module (promissory notes that
   are not sale installments)
   ------------------------------------------------------------------ */

CREATE TABLE FPRCONTARECEBERCAB (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGORECEBERCAB     INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER,           /* debtor */
  CONSTRAINT PK_FPRCONTARECEBERCAB PRIMARY KEY (CODIGOESCRIT, CODIGORECEBERCAB)
);

CREATE TABLE FPRCONTARECEBER (
  CODIGOESCRIT          INTEGER NOT NULL,
  CODIGORECEBERCAB      INTEGER NOT NULL,
  CODIGOPARCELA         INTEGER NOT NULL,
  CODIGONOTAPROMISSORIA INTEGER,
  HISTORICOREC          VARCHAR(500),
  CONSTRAINT PK_FPRCONTARECEBER PRIMARY KEY (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPARCELA)
);

CREATE TABLE FPRCONTARECEBERFIADOR (
  CODIGOESCRIT         INTEGER NOT NULL,
  CODIGORECEBERCAB     INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER NOT NULL,
  CONSTRAINT PK_FPRCONTARECEBERFIADOR PRIMARY KEY (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN)
);

/* ------------------------------------------------------------------
   Negotiations: interests and their proposals
   ------------------------------------------------------------------ */

CREATE TABLE INTERESSADO (
  CODIGOINTERESSADO    INTEGER NOT NULL,
  CODIGOPESSOAFIN      INTEGER,           /* interested person */
  TIPONEGOCIACAOCH     VARCHAR(20),       /* purchase or rental, see README */
  CODIGOUSUARIO        INTEGER,           /* user handling it */
  VALORDE              NUMERIC(15,2),
  VALORATE             NUMERIC(15,2),
  QTDQUARTOSDE         SMALLINT,
  QTDQUARTOSATE        SMALLINT,
  QTDGARAGEMDE         SMALLINT,
  QTDGARAGEMATE        SMALLINT,
  AREADE               NUMERIC(15,4),
  AREAATE              NUMERIC(15,4),
  DATACONCLUSAO        DATE,              /* null: still open */
  CONSTRAINT PK_INTERESSADO PRIMARY KEY (CODIGOINTERESSADO)
);

CREATE TABLE INTERESSADOTPIMOVEL (
  CODIGOINTERESSADO    INTEGER NOT NULL,
  CODIGOTPIMOVEL       INTEGER NOT NULL,
  CONSTRAINT PK_INTERESSADOTPIMOVEL PRIMARY KEY (CODIGOINTERESSADO, CODIGOTPIMOVEL)
);

/* Notes on an interest. With a property and values they are proposals. */
CREATE TABLE INTERESSADOANOTACAO (
  CODIGOINTERESSADO    INTEGER NOT NULL,
  CODIGOANOTACAO       INTEGER NOT NULL,
  CODIGOESCRIT         INTEGER,
  CODIGOIMOVEL         INTEGER,           /* null: a note without property */
  VLRPROPOSTACOMPRALOC NUMERIC(15,2),     /* offered by the interested person */
  VLRPROPOSTAPROPR     NUMERIC(15,2),     /* asked by the owner */
  OBSERVACAO           VARCHAR(1000),
  CONSTRAINT PK_INTERESSADOANOTACAO PRIMARY KEY (CODIGOINTERESSADO, CODIGOANOTACAO)
);

/* ------------------------------------------------------------------
   TIPOSPROCESSOVENDA: the installment kinds of the plan of a sale,
   distinct, ascending, separated by semicolons (kinds 0, 2 and 3 give
   the text 0, semicolon, 2, semicolon, 3).  Selectable and always exactly
   one row, since it is read as a scalar sub-select.  The empty text when
   the sale has no installment.  Cancelled installments (status 5) are
   left out: they are no longer a way the sale is paid.
   ------------------------------------------------------------------ */
SET TERM ^ ;
CREATE PROCEDURE TIPOSPROCESSOVENDA (PCODIGOESCRIT INTEGER, PCODIGOVENDA INTEGER)
RETURNS (TIPOS VARCHAR(100))
AS
DECLARE VARIABLE VTIPO SMALLINT;
BEGIN
  TIPOS = '';
  FOR SELECT DISTINCT TIPOPROCESSO
        FROM VENDAPARCELARECEBER
       WHERE CODIGOESCRIT = :PCODIGOESCRIT
         AND CODIGOVENDA = :PCODIGOVENDA
         AND TIPOPROCESSO IS NOT NULL
         AND COALESCE(SITUACAO, 0) <> 5
       ORDER BY 1
        INTO :VTIPO
  DO
  BEGIN
    /* an IIF between two texts would yield CHAR(1) and put a blank in front */
    IF (TIPOS <> '') THEN
      TIPOS = TIPOS || ';';
    TIPOS = TIPOS || CAST(VTIPO AS VARCHAR(6));
  END
  SUSPEND;
END^
SET TERM ; ^

COMMIT;
