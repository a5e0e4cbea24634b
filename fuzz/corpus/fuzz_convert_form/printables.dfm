object Form2: TForm2
  object dsItems: TDataSource
    DataSet = Items
  end
  object Rep: TZorvane
    object Detail: TZVBand
      Height = 20
      object lblName: TZVLabel
        Alignment = taRightJustify
        Visible = False
        TabStop = True
        Caption = 'Name'
      end
      object lblAmount: TZVLabel
        AutoSize = True
        Alignment = taRightJustify
        Left = 3
        AutoSize = True
      end
      object lblCase: TZVLabel
        Alignment = tarightjustify
      end
      object txtName: TZVDBText
        DataSource = DSITEMS
        DataField = 'Name'
        Visible = True
      end
      object txtLost: TZVDBText
        DataSource = dsNowhere
        TabStop = False
        Left = 7
      end
      object calcSum: TZVDBCalc
        DataSource = dsItems
        DataField = 'Amount'
        Operation = zvcSUM
        Left = 1
      end
      object calcUp: TZVDBCalc
        DataField = 'Qty'
        Operation = zvcMAX
        DataSource = dsItems
      end
      object calcCount: TZVDBCalc
        DataSource = dsNowhere
        DataField = 'X'
        Operation = zvcCOUNT
      end
      object calcNoSource: TZVDBCalc
        DataField = 'Y'
        Operation = zvcAVERAGE
        Top = 2
      end
      object calcCarry: TZVDBCalc
        DataSource = dsItems
      end
      object Image1: TImage
        Picture.Data = {
          0A54}
      end
    end
    object Panel1: TPanel
      object Image2: TImage
        Left = 1
      end
    end
  end
  object Image3: TImage
    Left = 2
  end
end
