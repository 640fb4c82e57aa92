// Test data shared by the commission and transfer listings: two offices, the
// people the listings name and four properties whose descriptions range from
// complete to bare.
//
// Persons: offices 1 and 2; owners 20 (João), 21 (Maria) and 22 (a second
// João da Silva); listing agents 50 and 51; broker 55; paying person 60.
// Properties of office 1: 101 with every address part and two responsible
// owners (20, 21), 102 with no address and owner 20, 103 whose address has
// only a city and owner 21; of office 2: 201 with the full address and no
// owner. Sales (office, sale → property): 1,1 → 101; 1,2 → 102; 1,3 → 103;
// 2,1 → 201.
#pragma once

#include <cstdio>
#include <string>

namespace commissions_fixture {

inline const char* const kBase = R"sql(
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (1, 'Imobiliária Um Ltda', 2, '11.111.111/0001-11');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (2, 'Imobiliária Dois Ltda', 2, '22.222.222/0001-22');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'JOÃO DA SILVA');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (21, 'MARIA SOUZA');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (22, 'JOÃO DA SILVA');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (50, 'Ana Angariadora');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (51, 'Bruno Captador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (55, 'Carlos Corretor');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (60, 'Paulo Pagador');
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into ESCRITORIO (CODIGOESCRIT) values (2);
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL) values (0, 'Real', 2);
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'XV de Novembro');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into ESTADO (SIGLAESTADO, NOMEESTADO) values ('PR', 'Paraná');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO, COMPLEMENTO) values (1, 1, 1, 1, 1, 'Ed. Aurora');
insert into ENDERECO (CODIGOENDERECO, CODIGOMUNICIPIO) values (2, 1);
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 1, 'Residencial Sol');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (2, 1, 'Residencial Sol');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, COMPLEMENTO, CODIGOEMPREEND) values (1, 101, 1, 1, '100', 'Apto 12', 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, 102, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO) values (1, 103, 1, 2, '5');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, COMPLEMENTO, CODIGOEMPREEND) values (2, 201, 1, 1, '300', 'Sala 3', 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 20, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 21, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 102, 20, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 103, 21, 1, 1);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 1, '2025-06-01');
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 2, '2025-06-01');
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 3, '2025-06-01');
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (2, 1, '2025-06-01');
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 101);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 102);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 3, 103);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (2, 1, 201);
)sql";

// One insert statement, printf style.
template <class... A>
std::string Sql(const char* format, A... args) {
  char sql[600];
  std::snprintf(sql, sizeof sql, format, args...);
  return std::string(sql) + "\n";
}

}  // namespace commissions_fixture
