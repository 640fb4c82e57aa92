// Transfers payable: for one company, the transfers owed to property owners
// out of the installments buyers pay, due in a window with status open or
// partly paid. Each transfer installment prints one row (sale, property,
// installment out of the sale's count, status, due date, installment amount,
// what the buyer paid of it, transfer amount and balance still to pay); a
// further property of the sale prints a row with the property only. Rows are
// grouped by owner (pOrdenar 1) or by due date (any other value); each group
// closes with its transfer and balance totals and the report with the grand
// totals.
//
// What the buyer paid and what was transferred are each summed on their own
// per installment, so no payment counts twice.
#pragma once

#include <string>
#include <vector>

#include "common/GroupBreak.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_transfers_payable {

struct TnMapperVenda : host::MapperBase {
  host::MappedField CodigoVenda{this, "CodigoVenda"};
  host::MappedField CodigoImovel{this, "CodigoImovel"};
  host::MappedField DsTpImovel{this, "DsTpImovel"};
  host::MappedField Endereco1{this, "Endereco1"};
  host::MappedField NrEndereco{this, "NrEndereco"};
  host::MappedField ComplEnd{this, "ComplEnd"};
  host::MappedField ComplImo{this, "ComplImo"};
  host::MappedField Endereco2{this, "Endereco2"};
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField Nome{this, "Nome"};
  host::MappedField CodigoParcela{this, "CodigoParcela"};
  host::MappedField DataVencimento{this, "DataVencimento"};
  host::MappedField Situacaodoc{this, "Situacaodoc"};
  host::MappedField ValorParcela{this, "ValorParcela"};
  host::MappedField ValorParcelaBaixa{this, "ValorParcelaBaixa"};
  host::MappedField ValorRepasse{this, "ValorRepasse"};
  host::MappedField SaldoRepasse{this, "SaldoRepasse"};
  host::MappedField NrTotalParcela{this, "NrTotalParcela"};
  host::MappedField ValorParcelaRecebido{this, "ValorParcelaRecebido"};
};

class TRptTransfersPayable : public host::TnrwBaseDll {
 public:
  explicit TRptTransfersPayable(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  // A transfer installment: its owner, sale and number.
  struct TParcela {
    int proprietario = 0, venda = 0, parcela = 0;
    bool operator==(const TParcela&) const = default;
  };
  struct TTotais {
    long double repasse = 0, saldo = 0;
  };

  void Publicar(const std::string& key, const std::string& text);
  void LerParametros();
  void PublicarTitulo();
  std::string MontarOrdenacao() const;
  std::string MontarSQL() const;
  void Imprimir(bool por_proprietario);
  void ImprimirCabecalhoGrupo(bool por_proprietario);
  void ImprimirLinhaPorProprietario();
  void ImprimirImovelExtraPorProprietario();
  void ImprimirLinhaPorVencimento();
  void ImprimirImovelExtraPorVencimento();
  void ImprimirTotalGrupo(const TTotais& totais);
  void ImprimirTotalGeral(const TTotais& totais);
  std::string DescricaoImovel();
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);

  host::TDateTime FDataInicial = 0;
  host::TDateTime FDataFinal = 0;
  int FQuebra = 0;
  int FCodigoEscrit = 0;
  std::string FCodigoProprietario;
  host::TnClientDataSetPtr FCdsImpressao;
  TnMapperVenda* FMapVenda = nullptr;
};

}  // namespace rpt_transfers_payable
